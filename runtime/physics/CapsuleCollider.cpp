/*
 * Stores capsule settings and turns them into a Bullet capsule along the chosen axis, with the
 * scale folded into its dimensions. Setters that accept a value end in ShapeChanged.
 */
#include "runtime/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"

namespace rt {

void CapsuleCollider::set_center(const Vec3& c) {
    _center = c;
    ShapeChanged();
}

void CapsuleCollider::set_radius(float r) {
    _radius = r;
    ShapeChanged();
}

void CapsuleCollider::set_height(float h) {
    _height = h;
    ShapeChanged();
}

void CapsuleCollider::set_direction(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Warning("CapsuleCollider: direction {} is not an axis (0, 1 or 2); kept {}", axis, _direction);
        return;
    }
    _direction = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale, bool) {
    // Describe binds the field itself, not the setter, so the range is checked again here; a bad
    // value falls back to Y.
    int axis = (_direction >= 0 && _direction <= 2) ? _direction : 1;
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, scale[i]);
    float r = std::max(std::abs(_radius) * across, 1e-4f);
    float h = std::abs(_height) * scale[axis];
    // Bullet wants the length between the cap centres: radius 0.5 and height 2 at unit scale leave
    // 1, and a height below the diameter gives a sphere.
    float cylinder = std::max(0.0f, h - 2 * r);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default: return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

RT_REGISTER_COMPONENT(CapsuleCollider);

}  // namespace rt
