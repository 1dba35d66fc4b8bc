/*
 * Keeps a body's settings and motion in plain fields and passes them on to a Bullet body while
 * PhysicsWorld simulates it. Changes that go through Changed() are only marked; Live() runs the
 * pending Sync() before handing the Bullet body out, so a force or query sees settings made just
 * before it. When Live() gives null, velocity, pose and sleep queries answer from the fields or
 * the transform, velocity setters only store, and forces are dropped.
 */
#include "runtime/physics/Rigidbody.h"

#include <cmath>

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/BulletMath.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/FixedJoint.h"
#include "runtime/physics/PhysicsWorld.h"

namespace rt {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Forget(this);
}

void Rigidbody::OnLiveChanged(bool live) {
    PhysicsWorld& w = PhysicsWorld::Get();
    if (live)
        w.Register(this);
    else
        w.Unregister(this);
}

void Rigidbody::Changed() {
    if (_registered)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->MarkDirty(this);
}

// Const, yet it may run a Sync() of the world. `_rb` alone does not prove the body is simulated,
// so `_inWorld` is tested again after the sync.
btRigidBody* Rigidbody::Live() const {
    if (!_registered) return nullptr;
    if (_dirty || !_inWorld)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->Sync();
    return _inWorld ? _rb.get() : nullptr;
}

void Rigidbody::set_mass(float m) {
    // Written as !(m > 0) so that NaN is refused too; 0, -2 and infinity also leave the old mass
    // in place.
    if (!(m > 0) || !std::isfinite(m)) {
        Log::Warning("Rigidbody on {}: mass {} is not a positive number; kept {}", gameObject() ? gameObject()->name() : "?", m, _mass);
        return;
    }
    _mass = m;
    Changed();
}

void Rigidbody::set_useGravity(bool v) {
    _useGravity = v;
    // Applied directly, without Changed(). The body is woken because Bullet does not move a
    // sleeping one, which would otherwise hang still after gravity returns.
    if (_inWorld) {
        _rb->setGravity(v && !_isKinematic ? bt::To(PhysicsWorld::Get().gravity()) : btVector3(0, 0, 0));
        _rb->activate(true);
    }
}

void Rigidbody::set_isKinematic(bool v) {
    if (_isKinematic == v) return;
    _isKinematic = v;
    // A kinematic body's velocity is only what its moves by transform add up to; let go, it
    // starts at rest rather than thrown by the last move.
    if (!v) {
        _velocity = _angularVelocity = Vec3(0, 0, 0);
        // Tests `_rb`, not `_inWorld`, so a Bullet body held outside the world is cleared as well.
        if (_rb) {
            _rb->setLinearVelocity(btVector3(0, 0, 0));
            _rb->setAngularVelocity(btVector3(0, 0, 0));
            _rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
            _rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        }
    }
    Changed();
    // Colliders of a mesh shape differ between moving and kinematic bodies.
    for (Collider* c : _children) c->_shapeStale = c->_shapeStale || c->DependsOnMotion();
}

void Rigidbody::set_constraints(RigidbodyConstraints c) {
    _constraints = c;
    Changed();
}

void Rigidbody::set_freezeRotation(bool freeze) {
    // All three axis bits go together, whichever were set: FreezeAll (126) unfrozen leaves 14, the
    // position bits, and 18 leaves 2.
    int bits = static_cast<int>(_constraints) & ~static_cast<int>(RigidbodyConstraints::FreezeRotation);
    if (freeze) bits |= static_cast<int>(RigidbodyConstraints::FreezeRotation);
    set_constraints(static_cast<RigidbodyConstraints>(bits));
}

void Rigidbody::set_collisionDetectionMode(CollisionDetectionMode m) {
    _collisionDetection = m;
    Changed();
}

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* rb = Live()) return bt::From(rb->getLinearVelocity());
    return _velocity;
}

void Rigidbody::set_velocity(const Vec3& v) {
    // Stored before asking for the live body, so the value is kept even when there is none.
    _velocity = v;
    _sleepRequested = false;
    if (btRigidBody* rb = Live()) {
        rb->setLinearVelocity(bt::To(v));
        // A kinematic body given a speed wakes too: what it carries must feel it.
        rb->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* rb = Live()) return bt::From(rb->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::set_angularVelocity(const Vec3& w) {
    _angularVelocity = w;
    _sleepRequested = false;
    if (btRigidBody* rb = Live()) {
        rb->setAngularVelocity(bt::To(w));
        rb->activate(true);
    }
}

Vec3 Rigidbody::position() const {
    if (btRigidBody* rb = Live()) {
        const btTransform& t = rb->getWorldTransform();
        // Bullet's origin is the centre of mass, so the rotated offset is taken off. With the
        // centre at (0,3,0), offset (0,1,0) and a quarter turn about z, the offset becomes
        // (-1,0,0) and the position (1,3,0).
        return bt::From(t.getOrigin()) - bt::From(t.getRotation()) * _comOffset;
    }
    return transform()->position();
}

Quat Rigidbody::rotation() const {
    if (btRigidBody* rb = Live()) return glm::normalize(bt::From(rb->getWorldTransform().getRotation()));
    return transform()->rotation();
}

Vec3 Rigidbody::centerOfMass() const {
    if (_customCenter) return _centerOfMass;
    // Called only for its pending Sync(), before `_comOffset` is read. That offset is in world
    // units, so below it is rotated but not scaled.
    Live();
    const Transform* t = transform();
    Vec3 world = t->position() + t->rotation() * _comOffset;
    return t->InverseTransformPoint(world);
}

void Rigidbody::set_centerOfMass(const Vec3& c) {
    _customCenter = true;
    _centerOfMass = c;
    Changed();
}

void Rigidbody::ResetCenterOfMass() {
    _customCenter = false;
    Changed();
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* rb = Live()) return bt::From(rb->getCenterOfMassPosition());
    return transform()->TransformPoint(centerOfMass());
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    btRigidBody* rb = Live();
    // Returning before `_sleepRequested` is cleared means a dropped force does not cancel an
    // earlier Sleep().
    if (!rb || _isKinematic) return;
    _sleepRequested = false;
    btVector3 f = bt::To(force);
    // Force and Acceleration build up until the step, while Impulse and VelocityChange alter the
    // velocity at once. Acceleration multiplies by mass so that Bullet's division cancels it: 3 on
    // a mass of 2 applies 6. VelocityChange bypasses Bullet's force calls, so it must apply the
    // linear factor itself to keep locked axes still.
    switch (mode) {
        case ForceMode::Force: rb->applyCentralForce(f); break;
        case ForceMode::Acceleration: rb->applyCentralForce(f * std::max(_mass, 1e-7f)); break;
        case ForceMode::Impulse: rb->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor()); break;
    }
    rb->activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    btRigidBody* rb = Live();
    if (!rb || _isKinematic) return;
    AddForce(force, mode);
    // The same push seen from the centre of mass: an arm of (1,0,0) with force (0,10,0) adds a
    // torque of (0,0,10).
    Vec3 arm = position - worldCenterOfMass();
    AddTorque(glm::cross(arm, force), mode);
}

float Rigidbody::InverseMassAt(const Vec3& point, const Vec3& direction) const {
    btRigidBody* rb = Live();
    if (!rb || _isKinematic) return 0.0f;
    const float len = glm::length(direction);
    // A direction of no usable length cannot be normalised, so the answer is 1/mass without the
    // rotational share.
    if (!(len > 1e-7f)) return rb->getInvMass();
    const float w = rb->computeImpulseDenominator(bt::To(point), bt::To(direction / len));
    return std::isfinite(w) && w > 0 ? w : 0.0f;
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* rb = Live();
    if (!rb || _isKinematic) return;
    _sleepRequested = false;
    btVector3 t = bt::To(torque);
    switch (mode) {
        case ForceMode::Force: rb->applyTorque(t); break;
        case ForceMode::Acceleration: {
            // Angular acceleration whatever the inertia: torque = I * alpha, in world axes.
            btMatrix3x3 invI = rb->getInvInertiaTensorWorld();
            // An axis with zero inverse inertia makes the determinant 0 and the matrix impossible
            // to invert; no torque is applied then. With 0.5 on each axis, the inertia is 2 and an
            // acceleration of 3 becomes a torque of 6.
            btScalar det = invI.determinant();
            if (std::abs(det) > 1e-20f) rb->applyTorque(invI.inverse() * t);
            break;
        }
        case ForceMode::Impulse: rb->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor()); break;
    }
    rb->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::Sleep() {
    _sleepRequested = true;
    if (btRigidBody* rb = Live(); rb && !_isKinematic) {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        // Forced, because Bullet's plain setter ignores the change when deactivation is disabled
        // on the body.
        rb->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    _sleepRequested = false;
    if (btRigidBody* rb = Live(); rb && !_isKinematic) {
        rb->forceActivationState(ACTIVE_TAG);
        // Bullet counts how long a body has been slow; without this reset it could fall asleep
        // again almost at once.
        rb->setDeactivationTime(0);
    }
}

bool Rigidbody::IsSleeping() const {
    // While simulated, Bullet's state decides and `_sleepRequested` is ignored; a kinematic body
    // never reports sleep.
    if (btRigidBody* rb = Live()) return !_isKinematic && rb->getActivationState() == ISLAND_SLEEPING;
    return _sleepRequested;
}

RT_REGISTER_COMPONENT(Rigidbody);

}  // namespace rt
