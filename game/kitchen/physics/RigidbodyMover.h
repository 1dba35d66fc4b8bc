#pragma once
#include <limits>

#include "runtime/core/Behaviour.h"
#include "runtime/physics/Rigidbody.h"

namespace sushi {

// Pushes a body up, down, left or right with changes of velocity and stops it dead with
// infinite drag; optionally only within a box.
class RigidbodyMover : public rt::Behaviour {
public:
    enum class MoveDirection : int { Up = 0, Down = 1, Left = 2, Right = 3, None = 4 };

    bool isCheckBoundary = false;  // serialized
    rt::Vec3 minPosition{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};  // serialized
    rt::Vec3 maxPosition{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::infinity()};  // serialized

    static void Describe(rt::Fields<RigidbodyMover>& f) {
        f.Field("isCheckBoundary", &RigidbodyMover::isCheckBoundary)
            .Field("minPosition", &RigidbodyMover::minPosition)
            .Field("maxPosition", &RigidbodyMover::maxPosition);
    }

    void Move(float amount, MoveDirection direction);
    void StopMoving();
    MoveDirection CurrentDirection() const { return _currentDirection; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    static rt::Vec3 BaseForce(MoveDirection d);
    rt::Ref<rt::Rigidbody> _rigidbody;
    float _initialDrag = 0;
    MoveDirection _currentDirection = MoveDirection::None;
};

// Turns a body about an axis with changes of angular velocity and stops it with infinite
// angular drag.
class RigidbodyRotator : public rt::Behaviour {
public:
    enum class RotationSign : int { Plus = 1, Minus = -1 };

    rt::Vec3 rotationAaxis{0, 1, 0};  // serialized

    static void Describe(rt::Fields<RigidbodyRotator>& f) { f.Field("rotationAaxis", &RigidbodyRotator::rotationAaxis); }

    void Rotate(float amount, RotationSign sign);
    void StopRotation();

protected:
    void Awake() override;

private:
    rt::Ref<rt::Rigidbody> _rigidbody;
    float _initialAngularDrag = 0;
};

}  // namespace sushi
