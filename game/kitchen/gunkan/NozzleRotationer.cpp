/*
 * Turns a physics-driven drum and moves a row of tanks along with it. Torque from held keys or
 * Scroll, or a direct turn from ScrollByDeltaX, changes only the drum; Update then reads how far
 * the drum turned, shifts the container by the matching distance and derives the scrolling state
 * from the sign. The slides take that state over: from the start of a slide out to the end of the
 * slide in, scrolling and tracking are off. A stop works through infinite angular drag, which the
 * next tracking physics step takes away again.
 */
#include "game/kitchen/gunkan/NozzleRotationer.h"

#include <algorithm>
#include <cmath>

#include "game/kitchen/gunkan/GunkanNozzleInstantiator.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"

namespace sushi {

void NozzleRotationer::Describe(rt::Fields<NozzleRotationer>& f) {
    f.Field("nozzleContainer", &NozzleRotationer::nozzleContainer)
        .Field("nozzleInstantiator", &NozzleRotationer::nozzleInstantiator)
        .Field("_torque", &NozzleRotationer::_torque)
        .Field("_torqueAmount", &NozzleRotationer::_torqueAmount)
        .Field("_angleYToContainerX", &NozzleRotationer::_angleYToContainerX);
}

void NozzleRotationer::Awake() {
    // The height is taken before any slide, since the slide in returns to it.
    if (auto* container = nozzleContainer.get()) _containerInitialPositionY = container->position().y;
    _rigidbody = GetComponent<rt::Rigidbody>();
    if (auto* body = _rigidbody.get()) _initialAngularDrag = body->angularDrag();
    // Starting from the present angle keeps the first Update from seeing the drum's initial
    // rotation as a turn.
    _lastAngleY = DrumAngleY();
}

bool NozzleRotationer::IsTracking() const {
    // Idle counts as tracking because a drum at rest must still accept a push and have its first
    // movement noticed.
    return _currentContainerState == ContainerState::Idle ||
           _currentContainerState == ContainerState::ScrollingLeftward ||
           _currentContainerState == ContainerState::ScrollingRightward;
}

bool NozzleRotationer::IsScrollable() const { return IsTracking(); }

float NozzleRotationer::DrumAngleY() const {
    // fmod keeps the sign, so -30 stays -30 and becomes 330 below; the result lies in 0 to 360.
    float y = std::fmod(transform()->eulerAngles().y, 360.0f);
    return y < 0 ? y + 360.0f : y;
}

void NozzleRotationer::FixedUpdate() {
    // The request is taken before the state test, so a stop asked during a slide is dropped
    // instead of acting when the row returns.
    const bool stop = std::exchange(_stopRequested, false);
    if (!IsTracking()) return;
    // Infinite drag from an earlier stop would swallow every later push, so the normal drag comes
    // back before the keys are read.
    if (auto* body = _rigidbody.get(); body && std::isinf(body->angularDrag())) body->set_angularDrag(_initialAngularDrag);
    // Held keys push at every step; the one-off stop acts once.
    if (rt::Input::GetKey(rt::KeyCode::Left)) ScrollToLeft(1);
    if (rt::Input::GetKey(rt::KeyCode::Right)) ScrollToRight(1);
    // Last in the step, so that a stop wins over a key held at the same time.
    if (stop) StopScroll();
}

void NozzleRotationer::Update() {
    if (rt::Input::GetMouseButtonDown(0) || rt::Input::GetKeyDown(rt::KeyCode::Space)) _stopRequested = true;
    if (!IsTracking()) return;
    const float angle = DrumAngleY();
    float delta = angle - _lastAngleY;
    // Takes the short way across the 0/360 seam: from 350 to 10 the raw difference is -340, which
    // becomes 20. This holds while the drum turns less than 180 degrees between two updates.
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    _lastAngleY = angle;
    _deltaAngleY = delta;
    if (delta == 0) {
        _currentContainerState = ContainerState::Idle;
        return;
    }
    if (auto* container = nozzleContainer.get()) {
        rt::Vec3 p = container->position();
        // With 45 degrees per unit, a turn of 20 degrees moves the row about 0.44 to the left.
        p.x -= delta / _angleYToContainerX;
        container->set_position(p);
    }
    _currentContainerState = delta > 0 ? ContainerState::ScrollingLeftward : ContainerState::ScrollingRightward;
}

void NozzleRotationer::Scroll(ScrollDirection direction, float rate) {
    if (!IsScrollable()) return;
    auto* body = _rigidbody.get();
    if (!body) return;
    rate = std::clamp(rate, 0.0f, 1.0f);
    const float sign = direction == ScrollDirection::Left ? 1.0f : -1.0f;
    // VelocityChange ignores the body's mass. At full rate, an amount of 200 and a time step of
    // 0.02, the torque vector is scaled by 4.
    body->AddRelativeTorque(_torque * (sign * _torqueAmount * rt::Time::deltaTime() * rate), rt::ForceMode::VelocityChange);
}

void NozzleRotationer::ScrollByDeltaX(float dx) {
    if (!IsScrollable() || dx == 0) return;
    // Only the drum is turned here; the next Update moves the row. For dx = 0.5 the drum turns
    // -22.5 degrees, and -(-22.5) / 45 gives back +0.5.
    transform()->Rotate({0, 1, 0}, -(_angleYToContainerX * dx));
}

void NozzleRotationer::StopScroll() {
    if (auto* body = _rigidbody.get()) body->set_angularDrag(rt::Rigidbody::kInfinity);
}

void NozzleRotationer::OnNozzleBecomeVisible(int index) {
    auto* instantiator = nozzleInstantiator.get();
    if (!instantiator) return;
    // The row wraps round: the tank coming into view brings its neighbour along.
    if (_currentContainerState == ContainerState::ScrollingRightward)
        instantiator->UpdatePreviousNozzlePositionOfIndex(index);
    else if (_currentContainerState == ContainerState::ScrollingLeftward)
        instantiator->UpdateNextNozzlePositionOfIndex(index);
}

void NozzleRotationer::StartContainerSlideOut() {
    auto* container = nozzleContainer.get();
    if (!container) return;
    if (_currentContainerState == ContainerState::ScrollingLeftward ||
        _currentContainerState == ContainerState::ScrollingRightward)
        StopScroll();
    else if (_currentContainerState != ContainerState::Idle)
        return;
    // Leaving the tracking states freezes the row's x in Update, so the tween's fixed x target
    // stays right.
    _currentContainerState = ContainerState::SlidingOut;
    const rt::Vec3 p = container->position();
    _slideTween = rt::Tween::Move(container->gameObject(), {p.x, p.y + kSlideHeight, p.z}, 0)
                      .SetSpeed(kSlideSpeed)
                      .SetEase(rt::Ease::OutSine)
                      .OnComplete([this] { _currentContainerState = ContainerState::Hidden; })
                      .id();
}

void NozzleRotationer::StartContainerSlideIn() {
    auto* container = nozzleContainer.get();
    if (!container) return;
    // A slide out under way is cancelled first, so that two tweens do not pull the container at
    // once.
    if (_currentContainerState == ContainerState::SlidingOut)
        rt::Tween::Cancel(_slideTween);
    else if (_currentContainerState != ContainerState::Hidden)
        return;
    _currentContainerState = ContainerState::SlidingIn;
    const rt::Vec3 p = container->position();
    // The target is the stored height, not one unit down, because an interrupted slide out has
    // covered only part of the way.
    _slideTween = rt::Tween::Move(container->gameObject(), {p.x, _containerInitialPositionY, p.z}, 0)
                      .SetSpeed(kSlideSpeed)
                      .SetEase(rt::Ease::OutSine)
                      .OnComplete([this] {
                          _currentContainerState = ContainerState::Idle;
                          // The angle went unread during the slides; without this, a turn made
                          // meanwhile would make the row jump at the next Update.
                          _lastAngleY = DrumAngleY();
                      })
                      .id();
}

RT_REGISTER_COMPONENT(NozzleRotationer);

}  // namespace sushi
