/*
 * Links a collider to the physics world: going live registers it, and setting changes only flag
 * the shape as stale and queue the collider while it is registered. Queries such as bounds make
 * the world catch up first if there is no shape yet.
 */
#include "runtime/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/BulletMath.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/Rigidbody.h"

namespace rt {

Collider::Collider() = default;

Collider::~Collider() { LeaveWorld(); }

void Collider::LeaveWorld() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Forget(this);
}

void Collider::OnLiveChanged(bool live) {
    PhysicsWorld& w = PhysicsWorld::Get();
    if (live)
        w.Register(this);
    else
        w.Unregister(this);
}

void Collider::set_isTrigger(bool value) {
    // An unchanged value must not cost a shape rebuild.
    if (_isTrigger == value) return;
    _isTrigger = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    _shapeStale = true;
    if (_registered)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->MarkDirty(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (_registered) return _body ? _body : PhysicsWorld::OwnerBody(this);
    return PhysicsWorld::OwnerBody(this);
}

Bounds Collider::bounds() const {
    if (!_registered || !_shape) {
        if (_registered)
            if (PhysicsWorld* w = PhysicsWorld::Find()) w->Sync();
        // Checked again after the sync, since BuildShape may yield no shape.
        if (!_registered || !_shape) return Bounds();
    }
    const Transform* t = transform();
    btVector3 lo, hi;
    // The pose carries no scale because the shape was already built at world scale.
    _shape->getAabb(bt::Pose(t->TransformPoint(shapeCenter()), t->rotation()), lo, hi);
    Bounds b;
    b.SetMinMax(bt::From(lo), bt::From(hi));
    return b;
}

}  // namespace rt
