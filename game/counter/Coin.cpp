/*
 * Flies a pooled coin with several tweens running at once on the same object, and restores it for
 * reuse. Awake stores the local position and rotation that Reset goes back to.
 */
#include "game/counter/Coin.h"

#include "runtime/anim/Tween.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Random.h"

namespace sushi {

void Coin::Awake() {
    _rigidbody = GetComponent<rt::Rigidbody>();
    _initialLocalPosition = transform()->localPosition();
    _initialLocalRotation = transform()->localRotation();
}

void Coin::StartMovingBy(const rt::Vec3& rise, float duration, std::function<void()> onComplete) {
    rt::GameObject* go = gameObject();
    rt::Tween::MoveBy(go, rise, duration).SetEase(rt::Ease::InSine).OnComplete(std::move(onComplete));
    // The swing is in proportion to the rise: half the default length limits it to 15 units either
    // way.
    const float reach = glm::length(rise) / glm::length(kDefaultRise);
    const float side = rt::Random::Range(-30.0f, 30.0f) * reach;
    // Out and back take 0.9 of the flight, so the coin is back on its line before it arrives. For
    // 2 s, it turns at 0.9 s and is back at 1.8 s.
    const float swing = 0.45f * duration;
    rt::Tween::MoveBy(go, rt::Vec3(side, 0, 0), swing).SetEase(rt::Ease::OutSine);
    rt::Tween::MoveBy(go, rt::Vec3(-side, 0, 0), swing).SetDelay(swing).SetEase(rt::Ease::InSine);
    const float spin = rt::Random::Range(-180.0f, 180.0f);
    rt::Tween::Rotate(go, rt::Vec3(spin, 0, 720), duration).SetEase(rt::Ease::InSine);
}

void Coin::Reset() {
    // Cancelled first, or a running tween would move the coin away again.
    rt::Tween::Cancel(gameObject());
    transform()->set_localPosition(_initialLocalPosition);
    transform()->set_localRotation(_initialLocalRotation);
    if (auto* body = _rigidbody.get()) {
        body->set_velocity(rt::Vec3(0, 0, 0));
        body->set_angularVelocity(rt::Vec3(0, 0, 0));
    }
}

RT_REGISTER_COMPONENT(Coin);

}  // namespace sushi
