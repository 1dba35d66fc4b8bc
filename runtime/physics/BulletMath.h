/*
 * Inline copies of vectors, quaternions and poses between the two maths libraries; a pose has no
 * room for scale.
 */
#pragma once
#include <btBulletDynamicsCommon.h>

#include "runtime/core/Math.h"

// Conversions between the runtime's glm values and Bullet's.
namespace rt::bt {

inline btVector3 To(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 From(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
// Bullet's constructor takes w last and Quat's takes it first.
inline btQuaternion To(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat From(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform Pose(const Vec3& p, const Quat& q) { return btTransform(To(q), To(p)); }

}  // namespace rt::bt
