/*
 * Declares a ball-shaped collider that supplies its Bullet shape and its centre through overrides
 * of the base class.
 */
#pragma once
#include "runtime/physics/Collider.h"

namespace rt {

class SphereCollider : public Collider {
public:
    const Vec3& center() const { return _center; }
    void set_center(const Vec3& c);
    float radius() const { return _radius; }
    void set_radius(float r);

    static void Describe(Fields<SphereCollider>& f) {
        auto base = f.template As<Collider>();
        // Base fields are described ahead of the sphere's own.
        Collider::Describe(base);
        f.Field("center", &SphereCollider::_center).Field("radius", &SphereCollider::_radius);
    }

protected:
    // The largest scale axis scales the radius: a sphere stays a sphere.
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool onMovingBody) override;
    Vec3 shapeCenter() const override { return _center; }

private:
    Vec3 _center{0, 0, 0};
    // May be zero or negative: BuildShape takes the magnitude and applies a small floor.
    float _radius = 0.5f;
};

}  // namespace rt
