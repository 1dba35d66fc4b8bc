/*
 * Poses one transform each frame as a function of a time t, read from the timeline or summed from
 * frame times. Awake captures the authored pose, and rotation is rebuilt from it each frame
 * instead of from the previous frame, so small errors do not add up and a timeline that jumps
 * still gives the right pose.
 */
#include "game/flow/CutSceneMotion.h"

#include <cmath>

#include "runtime/core/ComponentType.h"
#include "runtime/core/Time.h"
#include "runtime/core/Transform.h"

namespace sushi {

void CutSceneMotion::Awake() {
    _restPosition = transform()->localPosition();
    _restRotation = transform()->localRotation();
}

rt::Vec3 CutSceneMotion::PositionAt(float t) const {
    if (keys.empty()) return _restPosition;
    if (t <= keys.front().time) return keys.front().position;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        // The keys have to be in ascending time: the first one later than t ends the segment used.
        if (t >= b.time) continue;
        const float span = b.time - a.time;
        float f = span > 1e-6f ? (t - a.time) / span : 1.0f;
        // With keys at 2 s and 4 s, t = 2.5 gives f = 0.25, which becomes 0.0625 * 2.5 = 0.156.
        f = f * f * (3 - 2 * f);  // starts and stops softly
        return a.position + (b.position - a.position) * f;
    }
    return keys.back().position;
}

void CutSceneMotion::LateUpdate() {
    float t;
    if (rt::Timeline* tl = timeline.get()) {
        t = static_cast<float>(tl->time());
    } else {
        _ownClock += rt::Time::deltaTime();
        t = _ownClock;
    }
    constexpr float kTwoPi = 6.28318531f;
    const float stride = (t * stridesPerSecond + phase) * kTwoPi;
    rt::Vec3 p = PositionAt(t);
    p.y += hopHeight * std::abs(std::sin(stride));
    transform()->set_localPosition(p);
    const float swing = swingDegrees * std::sin(stride);
    const rt::Vec3 axis = swingAxisY > 0.5f ? rt::Vec3(0, 1, 0) : rt::Vec3(1, 0, 0);
    rt::Quat q = _restRotation * rt::math::AngleAxis(swing, axis);
    // Applied outside the rest rotation and the swing, so the spin carries both round with it.
    if (spinPerSecond != 0) q = rt::math::AngleAxis(spinPerSecond * t, {0, 1, 0}) * q;
    transform()->set_localRotation(q);
}

RT_REGISTER_COMPONENT(CutSceneMotion);

}  // namespace sushi
