#include "runtime/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "runtime/core/ComponentType.h"
#include "runtime/physics/BulletMath.h"

namespace rt {

void BoxCollider::set_center(const Vec3& c) {
    _center = c;
    ShapeChanged();
}

void BoxCollider::set_size(const Vec3& s) {
    _size = s;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale, bool) {
    Vec3 half = glm::max(glm::abs(_size * scale) * 0.5f, Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(bt::To(half));
    // Bullet keeps the margin inside the box; small boxes get a smaller one.
    float minHalf = std::min(half.x, std::min(half.y, half.z));
    box->setMargin(std::min(0.04f, 0.4f * minHalf));
    return box;
}

RT_REGISTER_COMPONENT(BoxCollider);

}  // namespace rt
