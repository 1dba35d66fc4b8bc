/*
 * Builds and takes apart rotations, and wraps, blends and compares plain numbers; angles are
 * degrees outside and radians inside. Euler and EulerAngles must keep the same axis order to stay
 * inverses, and Repeat does the wrapping for both EulerAngles and DeltaAngle.
 */
#include "runtime/core/Math.h"

#include <algorithm>
#include <cmath>

namespace rt::math {

// The axis may have any length except zero, which cannot be normalized.
Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-12f || lt < 1e-12f) return Quat(1, 0, 0, 0);
    const Vec3 a = from / lf, b = to / lt;
    const float d = glm::dot(a, b);
    if (d < -0.999999f) {
        // Opposite: half a turn about any axis across `from`.
        Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
        // `from` lies along X, so that cross product vanishes; Y is then surely across it.
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vec3(0, 1, 0), a);
        return glm::angleAxis(3.14159265358979f, glm::normalize(axis));
    }
    const Vec3 c = glm::cross(a, b);
    // Normalizing halves the angle: at 90 degrees d is 0 and c has length 1, so w becomes 0.707,
    // the cosine of 45.
    return glm::normalize(Quat(1 + d, c.x, c.y, c.z));
}

Quat Euler(const Vec3& d) {
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Vec3 EulerAngles(const Quat& qIn) {
    // R = Ry * Rx * Rz; column-major glm: m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    float sx = -m[2][1];  // row 1, col 2
    // Rounding can push the sine just past 1, where asin gives nan.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // The four entries read below all carry the factor cos x, so they fade to nothing as the pitch
    // nears 90 degrees.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vec3 out(x * kRad2Deg, y * kRad2Deg, z * kRad2Deg);
    for (int i = 0; i < 3; ++i) {
        out[i] = Repeat(out[i], 360.0f);
        // A tiny negative angle such as -0.00001 wraps to about 360 and is brought back to 0.
        if (out[i] >= 359.9999f) out[i] = 0;
    }
    return out;
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = glm::length(forward) > 1e-6f ? glm::normalize(forward) : Vec3(0, 0, 1);
    Vec3 r = glm::cross(up, f);
    // `up` parallel to forward gives no right axis, so X is tried, then Z for a forward along X.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float Repeat(float t, float length) {
    // Floor makes negatives wrap upwards: -30 over 360 gives 330. The clamp catches rounding at
    // the ends.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Takes the short way round: 10 to 350 gives 340, then -20. Exactly 180 stays positive.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000, with a fixed floor for
    // numbers near zero.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1.1920929e-7f * 8);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

}  // namespace rt::math
