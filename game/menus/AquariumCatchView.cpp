/*
 * Eases the object's rotation toward a followed target in LateUpdate, after the frame's Update
 * calls have moved things, and does nothing while there is no target. Awake records the starting
 * local rotation, which ResetView puts back.
 */
#include "game/menus/AquariumCatchView.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/ComponentType.h"
#include "runtime/core/Time.h"

namespace sushi {

void AquariumCatchView::Awake() { _initialLocalRotation = transform()->localRotation(); }

void AquariumCatchView::ResetView() {
    _target = nullptr;
    transform()->set_localRotation(_initialLocalRotation);
}

void AquariumCatchView::LateUpdate() {
    rt::Transform* target = _target.get();
    if (!target) return;
    const rt::Vec3 to = target->position() - transform()->position();
    const float flat = std::sqrt(to.x * to.x + to.z * to.z);
    if (flat < 1e-4f && std::abs(to.y) < 1e-4f) return;
    // Up towards the fish, no further than the limit, and turned to its side.
    const float pitch = std::clamp(glm::degrees(std::atan2(to.y, std::max(flat, 1e-4f))), -maxPitch, maxPitch);
    const float yaw = glm::degrees(std::atan2(to.x, to.z));
    const rt::Quat want = rt::math::Euler(-pitch, yaw, 0);
    // The exponential keeps the easing independent of frame rate: at turnRate 10, one frame of 0.1
    // s covers 63% of the turn, as do two of 0.05 s.
    const float k = 1 - std::exp(-turnRate * rt::Time::deltaTime());
    transform()->set_rotation(glm::slerp(transform()->rotation(), want, k));
}

RT_REGISTER_COMPONENT(AquariumCatchView);

}  // namespace sushi
