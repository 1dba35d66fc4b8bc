#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rt {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, 0..1 per channel.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

namespace math {

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

// Euler angles in degrees, applied Z, then X, then Y (so q = Y * X * Z).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// The inverse of Euler, each angle in [0, 360).
Vec3 EulerAngles(const Quat& q);

Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+Z) looks along `forward` with `up` as near to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// The shortest rotation that turns direction `from` onto `to` (identity for a zero vector).
Quat FromToRotation(const Vec3& from, const Vec3& to);

inline Vec3 Forward() { return {0, 0, 1}; }
inline Vec3 Right() { return {1, 0, 0}; }
inline Vec3 Up() { return {0, 1, 0}; }

float Repeat(float t, float length);
float DeltaAngle(float current, float target);
bool Approximately(float a, float b);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);

}  // namespace math
}  // namespace rt
