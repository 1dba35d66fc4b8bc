/*
 * A box collider with its centre and size in the object's own space; the setters store the value
 * and mark the built shape stale.
 */
#pragma once
#include "runtime/physics/Collider.h"

namespace rt {

class BoxCollider : public Collider {
public:
    const Vec3& center() const { return _center; }
    void set_center(const Vec3& c);
    const Vec3& size() const { return _size; }
    void set_size(const Vec3& s);

    static void Describe(Fields<BoxCollider>& f) {
        auto base = f.template As<Collider>();
        Collider::Describe(base);
        f.Field("center", &BoxCollider::_center).Field("size", &BoxCollider::_size);
    }

protected:
    // Sizes count by magnitude, and half extents are at least 1e-4, so a zero size still gives a
    // shape.
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool onMovingBody) override;
    Vec3 shapeCenter() const override { return _center; }

private:
    Vec3 _center{0, 0, 0};
    Vec3 _size{1, 1, 1};
};

}  // namespace rt
