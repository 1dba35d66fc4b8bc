/*
 * Drives a rigid body with changes of velocity and brakes it by raising its drag to infinity. Both
 * components read the body's own drag in Awake, put it back on each push and replace it on a stop,
 * so a stopped body stays braked until the next push. The mover also remembers its direction,
 * which FixedUpdate needs to stop it at the boundary.
 */
#include "game/kitchen/physics/RigidbodyMover.h"

#include "runtime/core/GameObject.h"
#include "runtime/core/Time.h"

namespace sushi {

void RigidbodyMover::Awake() {
    _rigidbody = GetComponent<rt::Rigidbody>();
    if (_rigidbody) _initialDrag = _rigidbody->drag();
}

rt::Vec3 RigidbodyMover::BaseForce(MoveDirection d) {
    switch (d) {
        case MoveDirection::Up: return {0, 1, 0};
        case MoveDirection::Down: return {0, -1, 0};
        case MoveDirection::Left: return {-1, 0, 0};
        case MoveDirection::Right: return {1, 0, 0};
        case MoveDirection::None: break;
    }
    return {0, 0, 0};
}

void RigidbodyMover::Move(float amount, MoveDirection direction) {
    rt::Rigidbody* body = _rigidbody.get();
    if (!body) return;
    // StopMoving leaves infinite drag behind, which would swallow the push.
    body->set_drag(_initialDrag);
    // Called every frame, an amount of 5 adds about 5 units a second of speed over one second,
    // before drag.
    body->AddRelativeForce(BaseForce(direction) * rt::Time::deltaTime() * amount, rt::ForceMode::VelocityChange);
    _currentDirection = direction;
}

void RigidbodyMover::StopMoving() {
    if (rt::Rigidbody* body = _rigidbody.get()) body->set_drag(rt::Rigidbody::kInfinity);
    _currentDirection = MoveDirection::None;
}

void RigidbodyMover::FixedUpdate() {
    if (!isCheckBoundary) return;
    const rt::Vec3 p = transform()->position();
    // Only the edge ahead is tested, so a body stopped at the top can still move down. With the
    // default infinite box no finite position counts as out.
    const bool out = (_currentDirection == MoveDirection::Up && p.y >= maxPosition.y) ||
                     (_currentDirection == MoveDirection::Down && p.y <= minPosition.y) ||
                     (_currentDirection == MoveDirection::Left && p.x <= minPosition.x) ||
                     (_currentDirection == MoveDirection::Right && p.x >= maxPosition.x);
    if (out) StopMoving();
}

void RigidbodyRotator::Awake() {
    _rigidbody = GetComponent<rt::Rigidbody>();
    if (_rigidbody) _initialAngularDrag = _rigidbody->angularDrag();
}

void RigidbodyRotator::Rotate(float amount, RotationSign sign) {
    rt::Rigidbody* body = _rigidbody.get();
    if (!body) return;
    body->set_angularDrag(_initialAngularDrag);
    // The sign is 1 or -1, so Minus turns the other way about the same axis. The axis is not
    // normalised: one of length 2 turns twice as hard.
    body->AddRelativeTorque(rotationAaxis * amount * static_cast<float>(static_cast<int>(sign)) * rt::Time::deltaTime(),
                            rt::ForceMode::VelocityChange);
}

void RigidbodyRotator::StopRotation() {
    if (rt::Rigidbody* body = _rigidbody.get()) body->set_angularDrag(rt::Rigidbody::kInfinity);
}

RT_REGISTER_COMPONENT(RigidbodyMover);
RT_REGISTER_COMPONENT(RigidbodyRotator);

}  // namespace sushi
