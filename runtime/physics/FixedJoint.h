#pragma once
#include <limits>
#include <memory>

#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"

class btTypedConstraint;
struct btJointFeedback;

namespace rt {

class PhysicsWorld;
class Rigidbody;

// Holds this object's body at its pose relative to `connectedBody` (or to the world when none),
// as they stand when the joint is made. It breaks when the force or torque it carries goes past
// its limit: the object gets OnJointBreak(force) and the joint is destroyed.
class FixedJoint : public Component {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    FixedJoint();
    ~FixedJoint() override;

    Rigidbody* connectedBody() const { return _connectedBody.get(); }
    void set_connectedBody(Rigidbody* body);
    float breakForce() const { return _breakForce; }
    void set_breakForce(float f) { _breakForce = f; }
    float breakTorque() const { return _breakTorque; }
    void set_breakTorque(float t) { _breakTorque = t; }
    bool enableCollision() const { return _enableCollision; }
    void set_enableCollision(bool v);

    // Force and torque the joint carried in the last step.
    float currentForce() const { return _lastForce; }
    float currentTorque() const { return _lastTorque; }

    static void Describe(Fields<FixedJoint>& f) {
        f.Field("connectedBody", &FixedJoint::_connectedBody)
            .Field("breakForce", &FixedJoint::_breakForce)
            .Field("breakTorque", &FixedJoint::_breakTorque)
            .Field("enableCollision", &FixedJoint::_enableCollision);
    }

protected:
    void OnLiveChanged(bool live) override;

private:
    friend class PhysicsWorld;
    void Changed();

    Ref<Rigidbody> _connectedBody;
    float _breakForce = kInfinity;
    float _breakTorque = kInfinity;
    bool _enableCollision = false;

    std::unique_ptr<btTypedConstraint> _constraint;
    std::unique_ptr<btJointFeedback> _feedback;
    Rigidbody* _bodyA = nullptr;  // bodies the constraint was made with
    Rigidbody* _bodyB = nullptr;
    float _lastForce = 0, _lastTorque = 0;
    bool _broken = false;
    bool _registered = false;
    bool _dirty = false;
};

}  // namespace rt
