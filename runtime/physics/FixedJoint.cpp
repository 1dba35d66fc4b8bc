/*
 * Ties a joint component to the physics world: going live registers it, and a change of connected
 * body or collision flag registers it afresh.
 */
#include "runtime/physics/FixedJoint.h"

#include <btBulletDynamicsCommon.h>

#include "runtime/core/ComponentType.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/Rigidbody.h"

namespace rt {

FixedJoint::FixedJoint() = default;

FixedJoint::~FixedJoint() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Forget(this);
}

void FixedJoint::OnLiveChanged(bool live) {
    PhysicsWorld& w = PhysicsWorld::Get();
    if (live)
        w.Register(this);
    else
        w.Unregister(this);
}

// Unregistering drops the built constraint and registering queues a new one, so the next Sync
// takes the rest pose from where the bodies then stand.
void FixedJoint::Changed() {
    if (!_registered) return;
    if (PhysicsWorld* w = PhysicsWorld::Find()) {
        w->Unregister(this);
        w->Register(this);
    }
}

void FixedJoint::set_connectedBody(Rigidbody* body) {
    _connectedBody = Ref<Rigidbody>(body);
    Changed();
}

void FixedJoint::set_enableCollision(bool v) {
    _enableCollision = v;
    Changed();
}

RT_REGISTER_COMPONENT(FixedJoint);

}  // namespace rt
