/*
 * Stores a sphere's centre and radius and builds the matching Bullet shape, reporting each change
 * made through a setter.
 */
#include "runtime/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "runtime/core/ComponentType.h"

namespace rt {

void SphereCollider::set_center(const Vec3& c) {
    _center = c;
    ShapeChanged();
}

void SphereCollider::set_radius(float r) {
    _radius = r;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale, bool) {
    float s = std::max(scale.x, std::max(scale.y, scale.z));
    // Radius -0.5 at scale (1, 3, 2) gives 1.5; the floor keeps a zero radius usable.
    return std::make_unique<btSphereShape>(std::max(std::abs(_radius) * s, 1e-4f));
}

RT_REGISTER_COMPONENT(SphereCollider);

}  // namespace rt
