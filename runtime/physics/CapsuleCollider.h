/*
 * Settings of a capsule collider, kept unscaled in the object's own space. Changing one marks the
 * shape stale through the base class, and BuildShape applies the scale it is given when a shape is
 * made.
 */
#pragma once
#include "runtime/physics/Collider.h"

namespace rt {

// A capsule along the X (0), Y (1) or Z (2) axis; `height` includes both caps.
class CapsuleCollider : public Collider {
public:
    const Vec3& center() const { return _center; }
    void set_center(const Vec3& c);
    float radius() const { return _radius; }
    void set_radius(float r);
    float height() const { return _height; }
    void set_height(float h);
    int direction() const { return _direction; }
    // Anything but 0, 1 or 2 is logged and leaves the old axis.
    void set_direction(int axis);

    static void Describe(Fields<CapsuleCollider>& f) {
        auto base = f.template As<Collider>();
        Collider::Describe(base);
        f.Field("center", &CapsuleCollider::_center)
            .Field("radius", &CapsuleCollider::_radius)
            .Field("height", &CapsuleCollider::_height)
            .Field("direction", &CapsuleCollider::_direction);
    }

protected:
    // The larger scale of the two cross axes sets the radius; the capsule axis's own scale sets
    // the height.
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool onMovingBody) override;
    Vec3 shapeCenter() const override { return _center; }

private:
    Vec3 _center{0, 0, 0};
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace rt
