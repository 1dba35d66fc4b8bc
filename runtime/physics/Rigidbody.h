#pragma once
#include <limits>
#include <memory>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace rt {

class Collider;
class FixedJoint;
class PhysicsWorld;

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Bits: freeze motion along or about world axes.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints bit) {
    return (static_cast<int>(set) & static_cast<int>(bit)) != 0;
}

enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

// A simulated body. Colliders on its object and on children without a body of their own make
// up its shape. Dynamic bodies write their pose to the transform after each step; kinematic ones
// follow their transform (also when a parent moves it). Velocities are in metres and radians
// per second.
class Rigidbody : public Component {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void set_mass(float m);
    // Linear damping per second; infinity stops the body at every step.
    float drag() const { return _drag; }
    void set_drag(float d) { _drag = d; }
    float angularDrag() const { return _angularDrag; }
    void set_angularDrag(float d) { _angularDrag = d; }
    bool useGravity() const { return _useGravity; }
    void set_useGravity(bool v);
    bool isKinematic() const { return _isKinematic; }
    void set_isKinematic(bool v);
    RigidbodyConstraints constraints() const { return _constraints; }
    void set_constraints(RigidbodyConstraints c);
    void set_freezeRotation(bool freeze);
    bool freezeRotation() const { return HasFlag(_constraints, RigidbodyConstraints::FreezeRotation); }
    RigidbodyInterpolation interpolation() const { return _interpolation; }
    void set_interpolation(RigidbodyInterpolation i) { _interpolation = i; }
    CollisionDetectionMode collisionDetectionMode() const { return _collisionDetection; }
    void set_collisionDetectionMode(CollisionDetectionMode m);
    float maxAngularVelocity() const { return _maxAngularVelocity; }
    void set_maxAngularVelocity(float v) { _maxAngularVelocity = v; }

    Vec3 velocity() const;
    void set_velocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void set_angularVelocity(const Vec3& w);

    // The body's pose: its transform's position and rotation as the simulation has them.
    Vec3 position() const;
    Quat rotation() const;

    // Centre of mass in the object's own space: computed from the colliders unless set.
    Vec3 centerOfMass() const;
    void set_centerOfMass(const Vec3& c);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // How easily an impulse along `direction` at `point` moves that point: 1/mass plus the
    // rotational share. 0 for kinematic bodies and bodies outside the simulation.
    float InverseMassAt(const Vec3& point, const Vec3& direction) const;
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    static void Describe(Fields<Rigidbody>& f) {
        f.Field("mass", &Rigidbody::_mass)
            .Field("drag", &Rigidbody::_drag)
            .Field("angularDrag", &Rigidbody::_angularDrag)
            .Field("useGravity", &Rigidbody::_useGravity)
            .Field("isKinematic", &Rigidbody::_isKinematic)
            .Field("constraints", &Rigidbody::_constraints)
            .Field("interpolation", &Rigidbody::_interpolation)
            .Field("collisionDetectionMode", &Rigidbody::_collisionDetection)
            .Field("maxAngularVelocity", &Rigidbody::_maxAngularVelocity);
    }

protected:
    void OnLiveChanged(bool live) override;

private:
    friend class PhysicsWorld;
    friend class FixedJoint;
    btRigidBody* Live() const;  // the simulated body, brought up to date; null when not simulated
    void Changed();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    RigidbodyInterpolation _interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode _collisionDetection = CollisionDetectionMode::Discrete;
    float _maxAngularVelocity = 7.0f;

    // Values kept while the body is not simulated.
    Vec3 _velocity{0, 0, 0};
    Vec3 _angularVelocity{0, 0, 0};
    bool _customCenter = false;
    Vec3 _centerOfMass{0, 0, 0};  // object space
    bool _sleepRequested = false;

    // Physics-scene bookkeeping, owned by PhysicsWorld.
    std::unique_ptr<btRigidBody> _rb;
    std::unique_ptr<btCompoundShape> _compound;
    std::unique_ptr<btCollisionShape> _placeholder;  // shape of a body without colliders
    std::vector<Collider*> _children;                // compound child index → collider
    std::vector<FixedJoint*> _joints;                // joints holding this body
    Vec3 _comOffset{0, 0, 0};                        // centre of mass in the body frame (world units)
    Vec3 _preStepVelocity{0, 0, 0};
    uint64_t _syncedVersion = 0;
    bool _registered = false;
    uint64_t _poseCheck = 0;  // the pose sync that last took it up
    bool _inWorld = false;
    bool _dirty = false;
};

}  // namespace rt
