/*
 * Runs the game's colliders, rigidbodies and fixed joints on a Bullet dynamics world. Components
 * that register or change are put on dirty lists, and Sync turns those lists into Bullet shapes,
 * bodies, stand-alone collision objects and constraints, then copies over the poses of moved
 * transforms. Step calls Sync, applies drag, advances Bullet, writes dynamic poses back to
 * transforms, then checks joints and compares contacts with those of the step before. The
 * resulting enter, stay, exit and break records wait in queues until DeliverMessages sends them to
 * behaviours. Ray queries also call Sync first, so they see transforms as they stand now.
 */
#include "runtime/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include <algorithm>
#include <cmath>

#include "runtime/core/Behaviour.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/BulletMath.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/FixedJoint.h"
#include "runtime/physics/Rigidbody.h"

namespace rt {
namespace {

// Stored as the Bullet object's user index to tell which type its user pointer has: a Rigidbody or
// a Collider. Code that casts the pointer must check the index first.
constexpr int kBodyObject = 1;
constexpr int kColliderObject = 2;
// Bullet multiplies the friction of both sides by default, so two objects at 0.6 meet with 0.36.
constexpr float kFriction = 0.6f;
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Stands in for an infinite maxDistance. Infinity times a zero direction component would give NaN
// and spoil the ray's end point.
constexpr float kMaxRayLength = 100000.0f;

// What PairAllowed needs to know about one Bullet object. `children` borrows the body's own list,
// and `single` is set for a stand-alone collider or a body with exactly one child; `empty` marks
// an object that can touch nothing.
struct Side {
    Rigidbody* body = nullptr;
    const std::vector<Collider*>* children = nullptr;
    Collider* single = nullptr;
    bool dynamic = false;
    bool trigger = false;
    bool empty = false;
};

// Removes every occurrence of x, keeps the order of the rest, and does nothing when x is absent,
// so callers need not check first.
template <typename T>
void EraseOne(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// A quaternion and its negative are the same rotation, so the dot product is compared by absolute
// value: both 1 and -1 count as equal.
bool SamePose(const Vec3& a, const Quat& qa, const Vec3& b, const Quat& qb) {
    return glm::length(a - b) < 1e-5f && std::abs(std::abs(glm::dot(qa, qb)) - 1.0f) < 1e-6f;
}

// Shapes are built with positive sizes, so a mirrored scale of -2 counts as 2 here and in later
// scale comparisons.
Vec3 AbsScale(const Transform* t) { return glm::abs(t->lossyScale()); }

// Bullet asks per pair of child shapes of compound bodies; our shapes carry their collider.
bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
    // Bullet calls this through a global function pointer that carries no context, so the world is
    // looked up each time. With no world, or a shape that carries no collider, the pair is let
    // through.
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w || !a || !b) return true;
    auto* ca = static_cast<const Collider*>(a->getUserPointer());
    auto* cb = static_cast<const Collider*>(b->getUserPointer());
    return !(ca && cb && w->IsIgnored(ca, cb));
}

// Bullet asks this when two boxes start to overlap and then keeps the pair, so a later change of
// the rules needs the cached pairs dropped, as IgnoreCollision does. The world pointer must be set
// before the filter is installed.
struct PairFilter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                  static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// A point is inside a closed convex shape when it lies within the shape's core grown by its
// margin. GJK alone answers that; the penetration depth (EPA) would cost ten times more and is
// not needed for a yes or no.
bool PointInsideConvex(const btConvexShape* shape, const btTransform& pose, const btVector3& p) {
    // The query point becomes a tiny sphere because GJK compares two convex shapes. Its radius of
    // 1e-4 acts as its margin, so a shape with margin 0.04 counts the point as inside when its
    // core is nearer than 0.0401.
    btSphereShape point(btScalar(1e-4));
    btGjkEpaSolver2::sResults r;
    const btTransform at(btQuaternion::getIdentity(), p);
    if (btGjkEpaSolver2::Distance(shape, pose, &point, at, p - pose.getOrigin(), r))
        return r.distance < shape->getMargin() + point.getMargin();
    // Distance also returns false when GJK gives up. Only a reported overlap of the two cores
    // counts as inside; a failed run counts as outside, and the shape is then ray cast as usual.
    return r.status == btGjkEpaSolver2::sResults::Penetrating;
}

// Lists the objects whose boxes the ray crosses, and tests none of them itself.
struct CandidateGatherer : btCollisionWorld::RayResultCallback {
    // Mutable because needsCollision, which fills it, is const in Bullet's interface. The order of
    // the list is the broad phase's order, which later settles ties between equal distances.
    mutable std::vector<const btCollisionObject*> objects;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }
};

// Keeps the nearest hit on one shape, with its world normal and triangle index, which Bullet's
// plain result callback does not store together.
struct ClosestOnShape : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    int triangle = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // On an equal fraction the hit found first stays, so the result does not flip between two
        // triangles that share an edge.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Bullet gives shape info for triangle hits; other shapes leave the pointer null and
        // report -1.
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

void InstallPhysicsModule(Engine& e) {
    auto& w = e.Service<PhysicsWorld>();
    (void)w;
}

}  // namespace

RT_ENGINE_MODULE("physics", InstallPhysicsModule);

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld() {
    _config = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // Bullet's world keeps plain pointers to these four helpers and does not own them, so each
    // must outlive it.
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
    _world->setGravity(bt::To(_gravity));
    // Only what moves gets a new box: every move of ours updates its own (UpdateBodyPose,
    // SyncColliderPose), and a still heap of hundreds of pieces costs nothing a step.
    _world->setForceUpdateAllAabbs(false);
    auto filter = std::make_unique<PairFilter>();
    filter->world = this;
    _world->getPairCache()->setOverlapFilterCallback(filter.get());
    // The pair cache stores only a plain pointer to the filter, so the world object keeps it alive
    // here.
    _filter = std::move(filter);
    gCompoundChildShapePairCallback = &ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;

    Engine& e = Engine::Current();
    // The two hooks are separate phases on purpose: Step only queues contacts and joint breaks,
    // and DeliverMessages runs the game's handlers outside the simulation step, where they may
    // destroy or disable things.
    _hooks.push_back(e.AddHook(Phase::Physics, [this] { Step(Time::fixedDeltaTime()); }));
    _hooks.push_back(e.AddHook(Phase::PhysicsCallbacks, [this] { DeliverMessages(); }));
}

PhysicsWorld::~PhysicsWorld() {
    // Components are gone by now; anything left is taken out before Bullet goes.
    for (FixedJoint* j : std::vector<FixedJoint*>(_joints)) Forget(j);
    // Each loop walks a copy because Forget erases from the real list. Joints go first, since a
    // constraint refers to its bodies.
    for (Collider* c : std::vector<Collider*>(_colliders)) Forget(c);
    for (Rigidbody* b : std::vector<Rigidbody*>(_bodies)) Forget(b);
}

// Returns null when no engine is current or it has no physics world, for callers that may run
// during start-up or teardown. Get is for callers that need the world to be there.
PhysicsWorld* PhysicsWorld::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().FindService<PhysicsWorld>();
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current().Service<PhysicsWorld>(); }

void PhysicsWorld::set_gravity(const Vec3& g) {
    _gravity = g;
    _world->setGravity(bt::To(g));
    // Bodies are flagged to ignore the world's gravity (see RebuildBody), so the new value has to
    // be set on each one. They are also woken, or a sleeping body would hang where it is until
    // something touched it.
    for (Rigidbody* b : _bodies)
        if (b->_inWorld) {
            SetBodyGravity(b);
            b->_rb->activate(true);
        }
}

void PhysicsWorld::SetBodyGravity(Rigidbody* b) {
    b->_rb->setGravity(b->_useGravity && !b->_isKinematic ? bt::To(_gravity) : btVector3(0, 0, 0));
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider* c) {
    // Registering twice is harmless. Nothing is built here: the collider is only listed, its
    // transform watched and its dirty flag set, and the next Sync decides whether it joins a body
    // or stands alone.
    if (c->_registered) return;
    c->_registered = true;
    _colliders.push_back(c);
    _moves.Watch(c->transform());
    MarkDirty(c);
}

// Takes a collider out of the simulation and ends its contacts. The exit messages are gathered
// first, while the contact records still exist, and sent last, when the lists are consistent
// again, because a handler may call back into this class.
void PhysicsWorld::Unregister(Collider* c) {
    if (!c->_registered) return;
    std::vector<Event> exits = ExitContactsOf(c);
    RemoveStandalone(c);
    RemoveFromCompound(c);
    c->_registered = false;
    c->_body = nullptr;
    c->_dirty = false;
    EraseOne(_colliders, c);
    EraseOne(_dirtyColliders, c);
    // Sent without the liveness check: the collider is leaving, so that check could drop the very
    // exits that are due.
    for (const Event& e : exits) Deliver(e, false);
}

void PhysicsWorld::Register(Rigidbody* b) {
    if (b->_registered) return;
    b->_registered = true;
    _bodies.push_back(b);
    _moves.Watch(b->transform());
    MarkDirty(b);
    // Colliders below it now move with it.
    for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>())
        if (c->_registered) MarkDirty(c);
}

void PhysicsWorld::Unregister(Rigidbody* b) {
    if (!b->_registered) return;
    // Saves the current velocities in the component while Bullet still holds them. RebuildBody
    // starts a newly made btRigidBody from these fields.
    if (b->_inWorld) {
        b->_velocity = bt::From(b->_rb->getLinearVelocity());
        b->_angularVelocity = bt::From(b->_rb->getAngularVelocity());
    }
    DetachBody(b);
    // Colliders that made up the body lose their owner and are marked dirty, so the next Sync
    // attaches them to a body further up or makes them stand alone.
    for (Collider* c : b->_children) {
        c->_compoundOf = nullptr;
        c->_body = nullptr;
        MarkDirty(c);
    }
    b->_children.clear();
    if (b->_compound)
        while (b->_compound->getNumChildShapes() > 0) b->_compound->removeChildShapeByIndex(b->_compound->getNumChildShapes() - 1);
    // Triggers riding this body are not in `_children` but still point to it through `_body`, so a
    // second sweep over the remaining colliders is needed to clear them.
    for (Collider* c : _colliders)
        if (c->_body == b) {
            c->_body = nullptr;
            MarkDirty(c);
        }
    b->_registered = false;
    b->_dirty = false;
    EraseOne(_bodies, b);
    EraseOne(_dirtyBodies, b);
}

void PhysicsWorld::Register(FixedJoint* j) {
    if (j->_registered) return;
    j->_registered = true;
    _joints.push_back(j);
    MarkDirty(j);
}

void PhysicsWorld::Unregister(FixedJoint* j) {
    if (!j->_registered) return;
    DetachJoint(j);
    j->_registered = false;
    j->_dirty = false;
    EraseOne(_joints, j);
    EraseOne(_dirtyJoints, j);
}

// The flag keeps an object from being listed twice, so this can be called freely. Unregister has
// to clear both the flag and the list entry, or the list would keep a pointer to an object that is
// gone.
void PhysicsWorld::MarkDirty(Collider* c) {
    if (!c->_registered || c->_dirty) return;
    c->_dirty = true;
    _dirtyColliders.push_back(c);
}

void PhysicsWorld::MarkDirty(Rigidbody* b) {
    if (!b->_registered || b->_dirty) return;
    b->_dirty = true;
    _dirtyBodies.push_back(b);
}

void PhysicsWorld::MarkDirty(FixedJoint* j) {
    if (!j->_registered || j->_dirty) return;
    j->_dirty = true;
    _dirtyJoints.push_back(j);
}

// Removes every pointer this world holds to the collider. Unregister returns early for a collider
// that is not registered, so the removals are repeated here and the contact, event and ignore
// records are swept as well.
void PhysicsWorld::Forget(Collider* c) {
    Unregister(c);
    RemoveStandalone(c);
    RemoveFromCompound(c);
    for (Rigidbody* b : _bodies) EraseOne(b->_children, c);
    for (auto it = _contacts.begin(); it != _contacts.end();)
        it = (it->second.rawA == c || it->second.rawB == c) ? _contacts.erase(it) : std::next(it);
    // Events are cancelled, not erased, because DeliverMessages may be walking this list by index
    // at that moment.
    for (auto& e : _events)
        if (e.contact.rawA == c || e.contact.rawB == c) e.cancelled = true;
    std::erase_if(_ignored, [id = c->GetInstanceID()](const PairKey& k) { return k.first == id || k.second == id; });
}

void PhysicsWorld::Forget(Rigidbody* b) {
    Unregister(b);
    // Unregister does nothing for a body that is not registered, so the detach is repeated; it has
    // no effect when the body is already out of the world.
    DetachBody(b);
    for (Collider* c : _colliders) {
        if (c->_body == b) c->_body = nullptr;
        if (c->_compoundOf == b) c->_compoundOf = nullptr;
    }
    for (FixedJoint* j : _joints)
        if (j->_bodyA == b || j->_bodyB == b) DetachJoint(j);
}

void PhysicsWorld::Forget(FixedJoint* j) {
    Unregister(j);
    DetachJoint(j);
    // The break record drops its joint but keeps its object, so OnJointBreak can still be sent
    // even though there is no joint left to destroy.
    for (auto& br : _breaks)
        if (br.joint.object_even_if_destroyed() == j) br.joint.reset();
}

// Finds the body a collider moves with: the nearest active, enabled Rigidbody on its own object or
// an ancestor. With bodies on both torso and arm, a hand below the arm belongs to the arm; once
// the arm's body is disabled, it belongs to the torso.
Rigidbody* PhysicsWorld::OwnerBody(const Collider* c) {
    if (!c->gameObject()) return nullptr;
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (go->IsDestroyed()) continue;
        if (auto* rb = go->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

// ---------------------------------------------------------------- building

bool PhysicsWorld::EnsureShape(Collider* c, bool onMovingBody) {
    // Returns whether the collider has a usable shape, building one only when needed. A rebuild
    // destroys the old shape, so callers first take whatever uses it out of the world.
    Vec3 scale = AbsScale(c->transform());
    // Some shapes differ between moving and still bodies: a concave mesh becomes its hull on a
    // moving one. For shapes that do not depend on motion, a change between kinematic and dynamic
    // costs no rebuild.
    bool motionChanged = c->_builtMoving != onMovingBody && c->DependsOnMotion();
    if (c->_shape && !c->_shapeStale && !motionChanged && glm::length(scale - c->_builtScale) < 1e-6f) return true;
    c->_shape = c->BuildShape(scale, onMovingBody);
    c->_builtScale = scale;
    c->_builtMoving = onMovingBody;
    c->_shapeStale = false;
    if (!c->_shape) return false;
    // ChildShapesMayTouch finds the collider through this pointer, so every newly built shape
    // needs it, or ignored pairs inside compounds would still collide.
    c->_shape->setUserPointer(c);
    return true;
}

void PhysicsWorld::RemoveStandalone(Collider* c) {
    if (!c->_object) return;
    // Bullet holds a plain pointer to the object, so it must leave the world before it is
    // destroyed.
    _world->removeCollisionObject(c->_object.get());
    c->_object.reset();
}

void PhysicsWorld::RemoveFromCompound(Collider* c) {
    Rigidbody* b = c->_compoundOf;
    if (!b) return;
    c->_compoundOf = nullptr;
    // The body leaves the world until it is rebuilt without this shape.
    DetachBody(b);
    if (b->_compound && c->_shape) b->_compound->removeChildShape(c->_shape.get());
    // A body with a lone centred shape uses that shape directly rather than its compound. The
    // small placeholder takes its place so the body does not point at a shape that may be
    // destroyed before the rebuild.
    if (b->_rb && b->_rb->getCollisionShape() == c->_shape.get()) {
        if (!b->_placeholder) b->_placeholder = std::make_unique<btSphereShape>(btScalar(0.01));
        b->_rb->setCollisionShape(b->_placeholder.get());
    }
    EraseOne(b->_children, c);
    MarkDirty(b);
}

void PhysicsWorld::DetachBody(Rigidbody* b) {
    // Constraints refer to their bodies, so they are removed first. The loop walks a copy because
    // DetachJoint erases from `_joints`, and each joint is marked dirty so that it is made again
    // once the body is back.
    for (FixedJoint* j : std::vector<FixedJoint*>(b->_joints)) {
        DetachJoint(j);
        MarkDirty(j);
    }
    if (b->_inWorld) {
        _world->removeRigidBody(b->_rb.get());
        b->_inWorld = false;
    }
}

// Builds or refreshes the Bullet body from the colliders that currently belong to it. The body is
// out of the world while its shape, mass and flags change, since Bullet reads them when a body is
// added. The btRigidBody itself is reused, so velocities survive a rebuild.
void PhysicsWorld::RebuildBody(Rigidbody* b) {
    bool wasSleeping = b->_rb && b->_rb->getActivationState() == ISLAND_SLEEPING;
    DetachBody(b);
    Transform* T = b->transform();
    const bool moving = !b->_isKinematic;

    // Which colliders make up the body now.
    std::vector<Collider*> solid;
    for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>()) {
        // Colliders below a nested body are found by the same search but belong to that body, so
        // ownership is checked for each.
        if (!c->_registered || OwnerBody(c) != b) continue;
        // Triggers never join the compound; they are separate objects that follow the body. One
        // whose owner has just changed is marked dirty so Sync sets its `_body`.
        if (c->_isTrigger) {
            if (c->_body != b) MarkDirty(c);
            continue;
        }
        solid.push_back(c);
    }
    // Former children that no longer qualify must be placed elsewhere, so they are marked dirty
    // before the list is cleared.
    for (Collider* c : b->_children)
        if (std::find(solid.begin(), solid.end(), c) == solid.end()) {
            c->_compoundOf = nullptr;
            MarkDirty(c);
        }
    if (!b->_compound) b->_compound = std::make_unique<btCompoundShape>(true);
    while (b->_compound->getNumChildShapes() > 0) b->_compound->removeChildShapeByIndex(b->_compound->getNumChildShapes() - 1);
    b->_children.clear();

    const Vec3 bodyPos = T->position();
    const Quat bodyRot = T->rotation();
    const Quat inv = glm::inverse(bodyRot);
    struct Part {
        Collider* c;
        btTransform rel;
    };
    std::vector<Part> parts;
    for (Collider* c : solid) {
        RemoveStandalone(c);
        c->_body = b;
        c->_compoundOf = nullptr;
        // A collider whose shape cannot be built is left out of the body but keeps `_body`, so it
        // is still known to belong here.
        if (!EnsureShape(c, moving)) continue;
        Transform* ct = c->transform();
        // The pose relative to the body is measured in world units with the body's scale left out,
        // because scale is already built into the shape. For an unrotated body at x = 10 and a
        // collider centre at x = 12 it is 2. SyncBodyPose later compares against it.
        c->_relPos = inv * (ct->TransformPoint(c->shapeCenter()) - bodyPos);
        c->_relRot = glm::normalize(inv * ct->rotation());
        parts.push_back({c, bt::Pose(c->_relPos, c->_relRot)});
    }

    // Centre of mass in the body frame.
    Vec3 com(0, 0, 0);
    if (b->_customCenter) {
        com = inv * (T->TransformPoint(b->_centerOfMass) - bodyPos);
    } else if (!parts.empty()) {
        // Without a custom centre, the centre of mass is the average of the parts' box centres
        // weighted by box volume. A box of volume 8 at x = 0 and one of volume 1 at x = 3 give 3 /
        // 9, about 0.33.
        btScalar total = 0;
        btVector3 sum(0, 0, 0);
        for (auto& p : parts) {
            btVector3 lo, hi;
            p.c->_shape->getAabb(p.rel, lo, hi);
            btVector3 ext = hi - lo;
            // The lower bound keeps a flat shape from having zero weight, which would divide by
            // zero if it were the only part.
            btScalar vol = std::max(ext.x() * ext.y() * ext.z(), btScalar(1e-9));
            sum += (lo + hi) * btScalar(0.5) * vol;
            total += vol;
        }
        com = bt::From(sum / total);
    }
    b->_comOffset = com;
    // Bullet puts a body's origin at its centre of mass, so the shapes are shifted back by the
    // same amount the body pose is moved forward.
    btTransform toCom(btQuaternion::getIdentity(), bt::To(-com));
    for (auto& p : parts) {
        b->_compound->addChildShape(toCom * p.rel, p.c->_shape.get());
        p.c->_compoundOf = b;
        // `_children` must stay in the same order as the compound's child shapes: ColliderOf and
        // the ray tests turn a Bullet child index straight into an index of this list.
        b->_children.push_back(p.c);
    }

    btCollisionShape* shape = b->_compound.get();
    // A lone shape centred on the centre of mass is used as it is: Bullet sweeps only convex
    // body shapes for continuous collision, and a plain shape is cheaper.
    if (parts.size() == 1 && b->_compound->getChildTransform(0).getOrigin().length() < 1e-6f &&
        b->_compound->getChildTransform(0).getRotation().getAngle() < 1e-5f && parts[0].c->_shape->isConvex())
        shape = parts[0].c->_shape.get();
    // Bullet needs some shape even when the body has no colliders. The placeholder touches
    // nothing, because PairAllowed refuses a body without children.
    if (parts.empty()) {
        if (!b->_placeholder) b->_placeholder = std::make_unique<btSphereShape>(btScalar(0.01));
        shape = b->_placeholder.get();
    }
    // To Bullet, zero mass means immovable, so a dynamic body gets at least 1e-7 and a kinematic
    // one gets exactly 0.
    const btScalar mass = moving ? std::max(b->_mass, 1e-7f) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (moving) {
        if (parts.size() == 1)
            parts[0].c->_shape->calculateLocalInertia(mass, inertia);
        else if (!parts.empty())
            b->_compound->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(mass, mass, mass);
    }

    // The Bullet pose is that of the centre of mass. With an offset of 1 up and the object at
    // height 5, Bullet holds 6, and Step subtracts the offset again when it writes the pose back.
    const btTransform pose = bt::Pose(bodyPos + bodyRot * com, bodyRot);
    if (!b->_rb) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = kFriction;
        info.m_linearSleepingThreshold = kSleepLinear;
        info.m_angularSleepingThreshold = kSleepAngular;
        b->_rb = std::make_unique<btRigidBody>(info);
        b->_rb->setUserIndex(kBodyObject);
        b->_rb->setUserPointer(b);
        b->_rb->setLinearVelocity(bt::To(b->_velocity));
        b->_rb->setAngularVelocity(bt::To(b->_angularVelocity));
    } else {
        b->_rb->setCollisionShape(shape);
        b->_rb->setMassProps(mass, inertia);
        b->_rb->setWorldTransform(pose);
        b->_rb->setInterpolationWorldTransform(pose);
    }
    btRigidBody* rb = b->_rb.get();
    // The world-space inertia depends on both the mass and the rotation, so it is refreshed after
    // both are set.
    rb->updateInertiaTensor();
    // Bullet marks a body of zero mass as static by itself. Both bits are cleared so that a
    // kinematic body is kinematic only, and one turned dynamic does not stay fixed.
    int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (!moving) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb->setCollisionFlags(flags);
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Step applies drag itself, so Bullet's damping is turned off to avoid slowing bodies twice.
    rb->setDamping(0, 0);

    const auto c = b->_constraints;
    using RC = RigidbodyConstraints;
    rb->setLinearFactor(btVector3(HasFlag(c, RC::FreezePositionX) ? 0 : 1, HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                                  HasFlag(c, RC::FreezePositionZ) ? 0 : 1));
    rb->setAngularFactor(btVector3(HasFlag(c, RC::FreezeRotationX) ? 0 : 1, HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                                   HasFlag(c, RC::FreezeRotationZ) ? 0 : 1));
    // A continuous body is swept when it moves more than half its thinnest extent in one step,
    // with a sphere small enough to fit inside it. For a 0.2 x 1 x 1 box the threshold is 0.1 and
    // the radius 0.08. Zero turns the sweep off.
    if (b->_collisionDetection != CollisionDetectionMode::Discrete && !parts.empty()) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = hi - lo;
        btScalar smallest = std::min(ext.x(), std::min(ext.y(), ext.z()));
        rb->setCcdMotionThreshold(smallest * btScalar(0.5));
        rb->setCcdSweptSphereRadius(smallest * btScalar(0.4));
    } else {
        rb->setCcdMotionThreshold(0);
        rb->setCcdSweptSphereRadius(0);
    }

    _world->addRigidBody(rb);
    b->_inWorld = true;
    // Gravity is set after the mass, because Bullet turns the acceleration into a force using the
    // body's mass.
    SetBodyGravity(b);
    if (!moving) {
        // Asleep once it has stood still a while: a kinematic body kept awake keeps every body
        // touching it awake, and a settled heap never sleeps.
        rb->forceActivationState(ACTIVE_TAG);
        rb->setDeactivationTime(0);
    } else if (b->_sleepRequested || wasSleeping) {
        // A rebuild must not wake a body that was asleep, and a sleep asked for before the body
        // existed is honoured here.
        rb->forceActivationState(ISLAND_SLEEPING);
    } else {
        rb->forceActivationState(ACTIVE_TAG);
        rb->setDeactivationTime(0);
    }
    // The poses just read count as synced, so the next SyncPoses does not treat them as moves.
    b->_syncedVersion = T->version();
    for (Collider* ch : b->_children) ch->_syncedVersion = ch->transform()->version();
    // Joints that could not attach because this body was not in the world get another try.
    for (FixedJoint* j : _joints)
        if (!j->_constraint && (j->GetComponent<Rigidbody>() == b || j->_connectedBody.get() == b)) MarkDirty(j);
}

// Builds the collision object of a collider that is not part of a compound: one without a body, or
// a trigger. The old object is always removed first, so an inactive collider simply ends up out of
// the world.
void PhysicsWorld::RebuildStandalone(Collider* c) {
    RemoveStandalone(c);
    if (!c->_registered || !c->isActiveAndEnabled()) return;
    Rigidbody* rider = c->_body;
    if (!EnsureShape(c, rider && !rider->_isKinematic)) return;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c->_shape.get());
    obj->setUserIndex(kColliderObject);
    obj->setUserPointer(c);
    obj->setFriction(kFriction);
    // A trigger carried by a body is kinematic, since it moves; a collider without a body is
    // static. Triggers also get no contact response, so they report overlaps and push nothing.
    int flags = rider ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c->_isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    Transform* t = c->transform();
    obj->setWorldTransform(bt::Pose(t->TransformPoint(c->shapeCenter()), t->rotation()));
    obj->setInterpolationWorldTransform(obj->getWorldTransform());
    _world->addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Bullet skips a pair when both sides are inactive. A trigger that rides a body therefore
    // stays active, so it still notices sleeping bodies.
    obj->forceActivationState(rider ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c->_object = std::move(obj);
    c->_syncedVersion = t->version();
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::DetachJoint(FixedJoint* j) {
    if (!j->_constraint) return;
    // The constraint leaves the world before it is destroyed. The joint is then taken off the
    // lists of the bodies it was made with, not of `connectedBody`, which may have changed since.
    _world->removeConstraint(j->_constraint.get());
    j->_constraint.reset();
    if (j->_bodyA) EraseOne(j->_bodyA->_joints, j);
    if (j->_bodyB) EraseOne(j->_bodyB->_joints, j);
    j->_bodyA = j->_bodyB = nullptr;
}

void PhysicsWorld::AttachJoint(FixedJoint* j) {
    // Makes the constraint when both bodies are ready, and does nothing for a joint that is
    // broken, unregistered or already attached. A missing body or a joint to itself is logged; a
    // body that is merely not built yet is passed over quietly, as RebuildBody marks the joint
    // again.
    if (j->_broken || !j->_registered || j->_constraint) return;
    Rigidbody* a = j->GetComponent<Rigidbody>();
    if (!a || !a->_registered) {
        Log::Warning("FixedJoint on {}: the object has no simulated body", j->gameObject()->name());
        return;
    }
    if (!a->_inWorld) return;  // comes back when the body is built
    Rigidbody* b = j->_connectedBody.get();
    if (b && (!b->_registered || !b->_inWorld)) return;
    if (b == a) {
        Log::Warning("FixedJoint on {}: connected to its own body", j->gameObject()->name());
        return;
    }
    // The anchor is the object's origin, in the body's centre-of-mass frame.
    const btTransform frameA(btQuaternion::getIdentity(), bt::To(-a->_comOffset));
    const btTransform wa = a->_rb->getWorldTransform() * frameA;
    if (b) {
        // The same anchor pose is expressed in the other body's frame, so the constraint starts
        // with no error and holds the two bodies exactly as they stand now. For a joint to the
        // world, the world pose itself is the second frame.
        btTransform frameB = b->_rb->getWorldTransform().inverse() * wa;
        j->_constraint = std::make_unique<btFixedConstraint>(*a->_rb, *b->_rb, frameA, frameB);
    } else {
        j->_constraint = std::make_unique<btFixedConstraint>(*a->_rb, btTypedConstraint::getFixedBody(), frameA, wa);
    }
    if (!j->_feedback) j->_feedback = std::make_unique<btJointFeedback>();
    j->_constraint->setJointFeedback(j->_feedback.get());
    j->_constraint->enableFeedback(true);
    // Bullet's second argument switches collisions between the linked bodies off, hence the
    // negation.
    _world->addConstraint(j->_constraint.get(), !j->_enableCollision);
    j->_bodyA = a;
    j->_bodyB = b;
    a->_joints.push_back(j);
    if (b) b->_joints.push_back(j);
}

void PhysicsWorld::CheckJoints() {
    for (FixedJoint* j : std::vector<FixedJoint*>(_joints)) {
        if (!j->_constraint) continue;
        // Bullet reports the torque about the centre of mass; the joint carries it about its anchor.
        const btVector3 f = j->_feedback->m_appliedForceBodyA;
        const btRigidBody* rb = j->_bodyA->_rb.get();
        const btVector3 anchor = rb->getWorldTransform() * bt::To(-j->_bodyA->_comOffset);
        // Moves the torque from the centre of mass to the anchor by adding arm cross force. A
        // centre 0.5 along x from the anchor and a force of 10 along y add 5 about z.
        const btVector3 torque = j->_feedback->m_appliedTorqueBodyA + (rb->getCenterOfMassPosition() - anchor).cross(f);
        j->_lastForce = f.length();
        j->_lastTorque = torque.length();
        // The comparison is strict, so a load exactly at the limit holds, and the default infinite
        // limits are not exceeded by a finite load.
        if (j->_lastForce > j->_breakForce || j->_lastTorque > j->_breakTorque) {
            DetachJoint(j);
            // Keeps AttachJoint from making the joint again before DeliverMessages sends the break
            // message and destroys it.
            j->_broken = true;
            _breaks.push_back({Ref<GameObject>(j->gameObject()), Ref<FixedJoint>(j), j->_lastForce});
        }
    }
}

// ---------------------------------------------------------------- sync and step

void PhysicsWorld::Sync() {
    // Building can lead back here, so a nested call returns at once and leaves its work on the
    // dirty lists for the outer one.
    if (_syncing) return;
    _syncing = true;
    // One change can dirty other objects, so the lists are worked through in rounds. Eight is a
    // cap against endless loops; whatever is left stays listed for a later Sync.
    for (int round = 0; round < 8 && (!_dirtyColliders.empty() || !_dirtyBodies.empty() || !_dirtyJoints.empty()); ++round) {
        std::vector<Collider*> standalone;
        while (!_dirtyColliders.empty() || !_dirtyBodies.empty()) {
            // The list is moved out before the walk because handling a collider can mark others
            // dirty, which would change the list being walked. Clearing the flag first lets an
            // object be listed again.
            auto cols = std::move(_dirtyColliders);
            _dirtyColliders.clear();
            for (Collider* c : cols) {
                c->_dirty = false;
                if (!c->_registered) continue;
                Rigidbody* owner = OwnerBody(c);
                // The old body must drop the shape before a new owner takes it, or before the
                // collider becomes a trigger. This also marks the old body for a rebuild.
                if (c->_compoundOf && (c->_compoundOf != owner || c->_isTrigger)) RemoveFromCompound(c);
                c->_body = owner;
                if (owner && !c->_isTrigger) {
                    RemoveStandalone(c);
                    MarkDirty(owner);
                    if (c->_compoundOf) MarkDirty(owner);
                } else {
                    standalone.push_back(c);
                }
            }
            auto bodies = std::move(_dirtyBodies);
            _dirtyBodies.clear();
            for (Rigidbody* b : bodies) {
                b->_dirty = false;
                if (b->_registered) RebuildBody(b);
            }
        }
        // Stand-alone objects are built only once the bodies have settled. Each collider is
        // checked again, since rebuilding a body may have claimed it or marked it dirty in the
        // meantime.
        for (Collider* c : standalone)
            if (c->_registered && !c->_dirty && (!c->_body || c->_isTrigger)) RebuildStandalone(c);
        // Joints come last because a constraint needs its bodies to be in the world.
        auto joints = std::move(_dirtyJoints);
        _dirtyJoints.clear();
        for (FixedJoint* j : joints) {
            j->_dirty = false;
            AttachJoint(j);
        }
    }
    SyncPoses();
    _syncing = false;
    // Reparenting found while syncing poses is built now rather than a step late.
    if (!_dirtyColliders.empty() || !_dirtyBodies.empty()) {
        // The depth counter allows one extra pass: the outer call raises it to 1 and syncs again,
        // and the nested call reaches 2 and stops.
        if (++_resyncDepth < 2) Sync();
        --_resyncDepth;
    }
}

void PhysicsWorld::UpdateBodyPose(Rigidbody* b) {
    Transform* T = b->transform();
    Quat rot = T->rotation();
    btTransform pose = bt::Pose(T->position() + rot * b->_comOffset, rot);
    btRigidBody* rb = b->_rb.get();
    rb->setWorldTransform(pose);
    // For a kinematic body the interpolation pose stays at the old place: Bullet takes the
    // difference between the two poses as its velocity, which is what lets it push and carry
    // others. A dynamic body is teleported, so both are set.
    if (!b->_isKinematic) rb->setInterpolationWorldTransform(pose);
    // A moved kinematic body wakes, so what touches it wakes too; a still one falls asleep.
    rb->activate(true);
    _world->updateSingleAabb(rb);
}

void PhysicsWorld::SyncPoses() {
    const std::vector<Transform*> moved = _moves.Take();
    if (moved.empty()) return;
    // What the moved transforms carry: bodies (their own or their compound children's moves)
    // and stand-alone colliders, each once, in the order they first moved.
    const uint64_t check = ++_poseChecks;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> standalone;
    auto takeBody = [&](Rigidbody* b) {
        if (b && b->_registered && b->_poseCheck != check) {
            b->_poseCheck = check;
            bodies.push_back(b);
        }
    };
    for (Transform* t : moved) {
        GameObject* go = t->gameObject();
        if (!go) continue;
        for (Component* k : go->components()) {
            if (auto* b = dynamic_cast<Rigidbody*>(k)) {
                takeBody(b);
            } else if (auto* c = dynamic_cast<Collider*>(k); c && c->_registered) {
                // A moved child collider has its whole body checked, because its place inside the
                // compound may have changed. A null owner is ignored by takeBody.
                takeBody(c->_compoundOf);
                if (c->_object && c->_poseCheck != check) {
                    c->_poseCheck = check;
                    standalone.push_back(c);
                }
            }
        }
    }
    for (Rigidbody* b : bodies) SyncBodyPose(b);
    for (Collider* c : standalone) SyncColliderPose(c);
}

// Tells three cases apart: a child moved or scaled relative to the body or left it, which needs a
// rebuild; the body moved as a whole, which needs only a new pose; or nothing changed. Version
// numbers are compared first, so unmoved children cost little.
void PhysicsWorld::SyncBodyPose(Rigidbody* b) {
    if (!b->_inWorld) return;
    bool reshaped = false;
    for (Collider* c : b->_children) {
        Transform* ct = c->transform();
        if (ct->version() == c->_syncedVersion) continue;
        c->_syncedVersion = ct->version();
        if (OwnerBody(c) != b) {  // moved to another parent
            reshaped = true;
            continue;
        }
        Transform* T = b->transform();
        Quat inv = glm::inverse(T->rotation());
        Vec3 relPos = inv * (ct->TransformPoint(c->shapeCenter()) - T->position());
        Quat relRot = glm::normalize(inv * ct->rotation());
        // A child carried along by its body gets a new version but keeps its relative pose, so it
        // does not cause a rebuild.
        if (!SamePose(relPos, relRot, c->_relPos, c->_relRot) || glm::length(AbsScale(ct) - c->_builtScale) > 1e-6f)
            reshaped = true;
    }
    // The rebuild reads the current body pose and stamps the versions itself, so there is nothing
    // left to do after it.
    if (reshaped) {
        RebuildBody(b);
        return;
    }
    if (b->transform()->version() != b->_syncedVersion) {
        UpdateBodyPose(b);
        b->_syncedVersion = b->transform()->version();
    }
}

void PhysicsWorld::SyncColliderPose(Collider* c) {
    if (!c->_object) return;
    Transform* t = c->transform();
    if (t->version() == c->_syncedVersion) return;
    if (OwnerBody(c) != c->_body) {  // moved under or away from a body
        MarkDirty(c);
        return;
    }
    // Scale is built into the shape, so a new scale needs a new shape and not just a new pose.
    if (glm::length(AbsScale(t) - c->_builtScale) > 1e-6f) {
        RebuildStandalone(c);
        return;
    }
    c->_object->setWorldTransform(bt::Pose(t->TransformPoint(c->shapeCenter()), t->rotation()));
    _world->updateSingleAabb(c->_object.get());
    c->_syncedVersion = t->version();
}

// Advances the simulation by one fixed step. The order matters: sync first, so game changes take
// part; then drag; the Bullet step; poses written back; and last joints and contacts, which read
// the results Bullet left behind.
void PhysicsWorld::Step(float dt) {
    Sync();
    struct Held {
        Rigidbody* b;
        btTransform pose;
    };
    std::vector<Held> held;
    for (Rigidbody* b : _bodies) {
        if (!b->_inWorld) continue;
        btRigidBody* rb = b->_rb.get();
        // Recorded before drag and contacts change it, so collision messages can report the speed
        // at which the two met.
        b->_preStepVelocity = bt::From(rb->getLinearVelocity());
        if (b->_isKinematic || !rb->isActive()) continue;
        btVector3 v = rb->getLinearVelocity(), w = rb->getAngularVelocity();
        if (std::isinf(b->_drag) || std::isinf(b->_angularDrag)) held.push_back({b, rb->getWorldTransform()});
        if (std::isinf(b->_drag)) v.setZero();
        else if (b->_drag > 0) v *= btScalar(1) / (btScalar(1) + b->_drag * dt);
        if (std::isinf(b->_angularDrag)) w.setZero();
        else if (b->_angularDrag > 0) w *= btScalar(1) / (btScalar(1) + b->_angularDrag * dt);
        // Keeps the axis and shortens the spin: 14 with a limit of 7 is halved. A negative limit
        // means no limit.
        if (b->_maxAngularVelocity >= 0 && w.length() > b->_maxAngularVelocity) w *= b->_maxAngularVelocity / w.length();
        rb->setLinearVelocity(v);
        rb->setAngularVelocity(w);
    }

    // Zero substeps makes Bullet take one step of exactly dt, with no time carried over and no
    // interpolated poses.
    _world->stepSimulation(dt, 0);
    ++_steps;

    // Bodies with infinite drag do not move at all.
    for (auto& h : held) {
        // Gravity and contacts still push a body whose velocity was zeroed before the step, so the
        // old pose is put back. Infinite drag holds the position and infinite angular drag the
        // rotation, each on its own.
        btRigidBody* rb = h.b->_rb.get();
        btTransform now = rb->getWorldTransform();
        if (std::isinf(h.b->_drag)) {
            now.setOrigin(h.pose.getOrigin());
            rb->setLinearVelocity(btVector3(0, 0, 0));
        }
        if (std::isinf(h.b->_angularDrag)) {
            now.setBasis(h.pose.getBasis());
            rb->setAngularVelocity(btVector3(0, 0, 0));
        }
        rb->setWorldTransform(now);
        rb->setInterpolationWorldTransform(now);
    }

    // Dynamic bodies write their pose back; versions are taken after all of them moved.
    for (Rigidbody* b : _bodies) {
        if (!b->_inWorld || b->_isKinematic) continue;
        btRigidBody* rb = b->_rb.get();
        if (rb->isActive()) b->_sleepRequested = false;
        // A sleeping body whose transform is untouched is skipped, which keeps its version still.
        // If the transform did change, for instance because a parent was moved by this same loop,
        // the Bullet pose is written back over it.
        if (!rb->isActive() && rb->getActivationState() == ISLAND_SLEEPING && b->_syncedVersion == b->transform()->version())
            continue;
        const btTransform& tr = rb->getWorldTransform();
        Quat rot = glm::normalize(bt::From(tr.getRotation()));
        b->transform()->SetPositionAndRotation(bt::From(tr.getOrigin()) - rot * b->_comOffset, rot);
    }
    for (Rigidbody* b : _bodies) {
        if (!b->_inWorld) continue;
        b->_syncedVersion = b->transform()->version();
        for (Collider* c : b->_children) c->_syncedVersion = c->transform()->version();
    }

    CheckJoints();
    CollectContacts();
}

// ---------------------------------------------------------------- contacts

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    auto* b = static_cast<Rigidbody*>(o->getUserPointer());
    if (b->_children.empty()) return nullptr;
    // Bullet gives the child index for compound shapes only. Other values, such as the -1 of a
    // lone shape, fall back to the first child.
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->_children.size())
        return b->_children[static_cast<size_t>(childIndex)];
    return b->_children.front();
}

// Decides whether two Bullet objects may form a pair at all. Objects of one body, two colliders
// without bodies, and two non-dynamic objects with no trigger among them are refused.
bool PhysicsWorld::PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
    auto describe = [](const btCollisionObject* o) {
        Side s;
        if (o->getUserIndex() == kBodyObject) {
            s.body = static_cast<Rigidbody*>(o->getUserPointer());
            s.children = &s.body->_children;
            s.dynamic = !s.body->_isKinematic;
            s.empty = s.body->_children.empty();
            if (s.body->_children.size() == 1) s.single = s.body->_children.front();
        } else if (o->getUserIndex() == kColliderObject) {
            s.single = static_cast<Collider*>(o->getUserPointer());
            s.body = s.single->_body;
            s.trigger = s.single->_isTrigger;
        } else {
            s.empty = true;
        }
        return s;
    };
    Side a = describe(o0), b = describe(o1);
    if (a.empty || b.empty) return false;
    if (a.body && a.body == b.body) return false;
    if (!a.body && !b.body) return false;
    if (!a.dynamic && !b.dynamic && !a.trigger && !b.trigger) return false;
    if (_ignored.empty()) return true;
    // The pair is refused only if every combination of colliders is ignored. If a body has two
    // colliders and just one of them ignores the other side, the pair stays, and
    // ChildShapesMayTouch and CollectContacts drop the ignored part.
    std::vector<Collider*> la = a.children ? *a.children : std::vector<Collider*>{a.single};
    std::vector<Collider*> lb = b.children ? *b.children : std::vector<Collider*>{b.single};
    for (Collider* x : la)
        for (Collider* y : lb)
            if (!IsIgnored(x, y)) return true;
    return false;
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) {
        Log::Warning("Physics.IgnoreCollision: needs two different colliders");
        return;
    }
    // Ids are put in order, so (9, 4) and (4, 9) make the same key and the order of the arguments
    // does not matter.
    PairKey key = std::minmax(a->GetInstanceID(), b->GetInstanceID());
    if (ignore)
        _ignored.insert(key);
    else
        _ignored.erase(key);
    // Cached pairs are dropped so the broad phase asks again.
    for (Collider* c : {a, b}) {
        btCollisionObject* o = c->_object ? c->_object.get()
                               : (c->_compoundOf && c->_compoundOf->_inWorld) ? c->_compoundOf->_rb.get()
                                                                              : nullptr;
        // An object outside the world has no broad-phase handle and so no cached pairs to drop.
        if (o && o->getBroadphaseHandle())
            _world->getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), _dispatcher.get());
        if (c->_compoundOf && c->_compoundOf->_inWorld) c->_compoundOf->_rb->activate(true);
    }
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const {
    if (_ignored.empty() || !a || !b) return false;
    return _ignored.count(std::minmax(a->GetInstanceID(), b->GetInstanceID())) > 0;
}

// Tells whether any behaviour could receive this collider's messages, on its own object or its
// body's, the same places Receivers looks. The answer is cached until the engine's set of
// behaviours or the collider's body changes.
bool PhysicsWorld::Heard(Collider* c) const {
    const uint64_t version = Engine::Current().behaviourSetVersion();
    if (c->_heardVersion == version && c->_heardBody == c->_body) return c->_heard;
    auto holdsBehaviour = [](const GameObject* go) {
        if (!go) return false;
        for (const Component* k : go->components())
            if (dynamic_cast<const Behaviour*>(k)) return true;
        return false;
    };
    const Rigidbody* body = c->_body;
    c->_heard = holdsBehaviour(c->gameObject()) || (body && holdsBehaviour(body->gameObject()));
    c->_heardVersion = version;
    c->_heardBody = body;
    return c->_heard;
}

int PhysicsWorld::solverIterations() const { return _world->getSolverInfo().m_numIterations; }

void PhysicsWorld::set_solverIterations(int n) { _world->getSolverInfo().m_numIterations = std::clamp(n, 1, 255); }

// Gathers the touching pairs of this step into one record per pair and compares them with the
// previous step's to decide between enter, stay and exit.
void PhysicsWorld::CollectContacts() {
    std::map<PairKey, Contact> now;
    const int n = _dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet keeps points for shapes that are near but still apart, with a positive
            // distance. Those beyond the contact offset do not count as touching.
            if (pt.getDistance() > kContactOffset) continue;
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || IsIgnored(c0, c1)) continue;
            // A pair no behaviour would hear costs nothing: no record, no messages.
            if (!Heard(c0) && !Heard(c1)) continue;
            PairKey key = std::minmax(c0->GetInstanceID(), c1->GetInstanceID());
            // A pair can have many contact points, so they are merged under one key; the fields
            // common to the pair are filled only when the record is new.
            auto [it, added] = now.try_emplace(key);
            Contact& e = it->second;
            if (added) {
                // Side A is always the collider with the lower id, whichever order Bullet lists
                // the objects in.
                bool firstIsC0 = c0->GetInstanceID() == key.first;
                e.rawA = firstIsC0 ? c0 : c1;
                e.rawB = firstIsC0 ? c1 : c0;
                e.a = Ref<Collider>(e.rawA);
                e.b = Ref<Collider>(e.rawB);
                e.trigger = c0->_isTrigger || c1->_isTrigger;
                if (e.rawA->_body) e.velA = e.rawA->_body->_preStepVelocity;
                if (e.rawB->_body) e.velB = e.rawB->_body->_preStepVelocity;
            }
            if (e.trigger) continue;
            ContactPoint cp;
            cp.point = bt::From((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
            Vec3 normalOnB = bt::From(pt.m_normalWorldOnB);  // from object 1 towards object 0
            // Points are stored as A sees them, with the normal towards A. When A is Bullet's
            // second object the normal has to be turned round.
            cp.normal = (e.rawA == c0) ? normalOnB : -normalOnB;
            cp.separation = pt.getDistance();
            cp.thisCollider = e.rawA;
            cp.otherCollider = e.rawB;
            e.points.push_back(cp);
        }
    }
    _events.clear();
    // A pair already present in the last step is a stay, a new one an enter; a pair found only in
    // the old map is an exit and carries its last known points. The old map may be replaced only
    // after both loops.
    for (auto& [key, e] : now) _events.push_back({_contacts.count(key) ? Kind::Stay : Kind::Enter, e});
    for (auto& [key, e] : _contacts)
        if (!now.count(key)) _events.push_back({Kind::Exit, e});
    _contacts = std::move(now);
}

std::vector<PhysicsWorld::Event> PhysicsWorld::ExitContactsOf(const Collider* c) {
    std::vector<Event> exits;
    std::set<PairKey> unheard;  // pairs whose enter was never delivered
    // While messages are going out, later events about this collider are cancelled and settled
    // here. A waiting enter means the game never heard of the contact, so no exit is owed; a
    // waiting exit is sent now, as its pair is no longer in `_contacts`.
    if (_delivering)
        for (size_t i = _deliverIndex + 1; i < _events.size(); ++i) {
            Event& e = _events[i];
            if (e.cancelled || (e.contact.rawA != c && e.contact.rawB != c)) continue;
            e.cancelled = true;
            PairKey key = std::minmax(e.contact.rawA->GetInstanceID(), e.contact.rawB->GetInstanceID());
            if (e.kind == Kind::Enter) unheard.insert(key);
            if (e.kind == Kind::Exit) exits.push_back({Kind::Exit, e.contact});
        }
    for (auto it = _contacts.begin(); it != _contacts.end();) {
        if (it->second.rawA == c || it->second.rawB == c) {
            if (!unheard.count(it->first)) exits.push_back({Kind::Exit, it->second});
            it = _contacts.erase(it);
        } else {
            ++it;
        }
    }
    return exits;
}

namespace {

Collision MakeCollision(Collider* self, Collider* other, const std::vector<ContactPoint>& points, bool flip,
                        const Vec3& selfVel, const Vec3& otherVel) {
    Collision col;
    col.collider = other;
    col.rigidbody = other->attachedRigidbody();
    col.gameObject = other->gameObject();
    col.transform = other->transform();
    // With this side moving at 2 along x and the other at -3, the result is -5.
    col.relativeVelocity = otherVel - selfVel;
    col.contacts = points;
    // The stored points are from A's view, so B's copy gets reversed normals and swapped
    // colliders.
    if (flip)
        for (auto& p : col.contacts) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
        }
    (void)self;
    return col;
}

// The objects that hear about a collider's contacts: its own and its body's.
std::vector<GameObject*> Receivers(Collider* c) {
    std::vector<GameObject*> out{c->gameObject()};
    // When the body sits on the collider's own object, that object is listed once, so it does not
    // get the message twice.
    if (Rigidbody* b = c->attachedRigidbody(); b && b->gameObject() != c->gameObject()) out.push_back(b->gameObject());
    return out;
}

}  // namespace

void PhysicsWorld::Deliver(const Event& e, bool requireLive) {
    Collider* a = e.contact.rawA;
    Collider* b = e.contact.rawB;
    if (requireLive) {
        if (!e.contact.a || !e.contact.b) return;
        // An exit is still sent when a side has been switched off, so that a handler which saw the
        // enter also sees the end.
        if (e.kind != Kind::Exit && (!a->isActiveAndEnabled() || !b->isActiveAndEnabled())) return;
    }
    Ref<Collider> ra = e.contact.a, rb = e.contact.b;
    auto send = [&](Collider* self, Collider* other, bool flip) {
        for (GameObject* go : Receivers(self)) {
            // A handler run for an earlier receiver may have destroyed this one, so each is
            // checked through a Ref just before its message.
            Ref<GameObject> keep(go);
            if (!keep) continue;
            if (e.contact.trigger) {
                switch (e.kind) {
                    case Kind::Enter: BehaviourMessages::TriggerEnter(go, other); break;
                    case Kind::Stay: BehaviourMessages::TriggerStay(go, other); break;
                    case Kind::Exit: BehaviourMessages::TriggerExit(go, other); break;
                }
            } else {
                Collision col = MakeCollision(self, other, e.contact.points, flip, flip ? e.contact.velB : e.contact.velA,
                                              flip ? e.contact.velA : e.contact.velB);
                switch (e.kind) {
                    case Kind::Enter: BehaviourMessages::CollisionEnter(go, col); break;
                    case Kind::Stay: BehaviourMessages::CollisionStay(go, col); break;
                    case Kind::Exit: BehaviourMessages::CollisionExit(go, col); break;
                }
            }
        }
    };
    send(a, b, false);
    // A handler may have destroyed either side meanwhile.
    if (requireLive && (!ra || !rb)) return;
    send(b, a, true);
}

void PhysicsWorld::DeliverMessages() {
    _delivering = true;
    for (_deliverIndex = 0; _deliverIndex < _events.size(); ++_deliverIndex) {
        if (_events[_deliverIndex].cancelled) continue;
        // Handlers can change the queue while it is walked, so the event is copied and the list is
        // read by index, with cancelled entries tested just before their turn.
        Event e = _events[_deliverIndex];
        Deliver(e, true);
    }
    _delivering = false;
    _events.clear();
    // The breaks are moved out before any handler runs, so breaks added meanwhile do not disturb
    // this walk. The message goes out before the joint is destroyed, and a joint already gone by
    // then is skipped.
    auto breaks = std::move(_breaks);
    _breaks.clear();
    for (auto& br : breaks) {
        if (GameObject* go = br.object.get()) BehaviourMessages::JointBreak(go, br.force);
        if (FixedJoint* j = br.joint.get()) Destroy(j);
    }
}

// ---------------------------------------------------------------- queries

void PhysicsWorld::RayCandidates(const Ray& ray, float length, int layerMask, bool triggers, std::vector<RaycastHit>& out,
                                 bool closestOnly) {
    // Brings the world up to date first, so a ray sees objects moved since the last step.
    Sync();
    const btVector3 from = bt::To(ray.origin);
    const btVector3 to = bt::To(ray.origin + ray.direction * length);
    CandidateGatherer gather;
    _world->rayTest(from, to, gather);
    const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    const LayerMask mask(layerMask);
    float best = length;
    size_t current = 0, bestIndex = 0;  // broad-phase order of the object under test and of the best hit

    // Whether the ray starts inside the object's box: only then can it start inside its shape.
    bool startsInBox = false;
    auto test = [&](Collider* c, const btCollisionObject* obj, const btCollisionShape* shape, const btTransform& pose) {
        if (!c || !c->isActiveAndEnabled() || !mask.Contains(c->gameObject()->layer())) return;
        if (c->_isTrigger && !triggers) return;
        // The shape a ray starts in (a fish looking out of its own body) is left before the cast.
        if (startsInBox && shape->isConvex() && PointInsideConvex(static_cast<const btConvexShape*>(shape), pose, from))
            return;
        ClosestOnShape cb;
        // Dropping back faces makes mesh triangles solid from their front side only. The GJK cast
        // is chosen for convex shapes.
        cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(obj), shape, pose, cb);
        if (!cb.hasHit()) return;
        RaycastHit hit;
        hit.collider = c;
        // Bullet gives the hit as a fraction of the ray, so 0.25 on a ray of length 20 is a
        // distance of 5. This relies on a unit direction.
        hit.distance = cb.m_closestHitFraction * length;
        // A tie goes to the object the broad phase listed first, as the sort of every hit does.
        if (closestOnly && !out.empty() &&
            (hit.distance > best || (hit.distance == best && current >= bestIndex)))
            return;
        hit.point = ray.GetPoint(hit.distance);
        Vec3 nrm = bt::From(cb.normal);
        hit.normal = glm::length(nrm) > 0 ? glm::normalize(nrm) : -ray.direction;
        c->FillHitDetail(hit, cb.triangle, ray.origin, ray.direction);
        best = std::min(best, hit.distance);
        if (closestOnly) {
            out.clear();
            bestIndex = current;
        }
        out.push_back(hit);
    };
    auto testObject = [&](const btCollisionObject* obj) {
        const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
        // The box check is cheap and spares most shapes the GJK test. Without a proxy there is no
        // box to ask, so the answer is taken as yes.
        startsInBox = !proxy || (from.x() >= proxy->m_aabbMin.x() && from.x() <= proxy->m_aabbMax.x() &&
                                 from.y() >= proxy->m_aabbMin.y() && from.y() <= proxy->m_aabbMax.y() &&
                                 from.z() >= proxy->m_aabbMin.z() && from.z() <= proxy->m_aabbMax.z());
        if (obj->getUserIndex() == kColliderObject) {
            auto* c = static_cast<Collider*>(obj->getUserPointer());
            test(c, obj, obj->getCollisionShape(), obj->getWorldTransform());
        } else if (obj->getUserIndex() == kBodyObject) {
            auto* b = static_cast<Rigidbody*>(obj->getUserPointer());
            if (!b->_compound || b->_children.empty()) return;
            // A body that uses its lone shape directly has no compound in Bullet, so its single
            // child is tested at the body's own pose.
            if (obj->getCollisionShape() != b->_compound.get()) {
                test(b->_children.front(), obj, obj->getCollisionShape(), obj->getWorldTransform());
                return;
            }
            for (int i = 0; i < b->_compound->getNumChildShapes() && static_cast<size_t>(i) < b->_children.size(); ++i)
                test(b->_children[static_cast<size_t>(i)], obj, b->_compound->getChildShape(i),
                     obj->getWorldTransform() * b->_compound->getChildTransform(i));
        }
    };

    if (!closestOnly) {
        for (const btCollisionObject* obj : gather.objects) testObject(obj);
        // A stable sort keeps hits at equal distance in the broad phase's order.
        std::stable_sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
        return;
    }
    // Nearest box first: once a box starts beyond the best hit, nothing in it or after it can win.
    // Equal starts keep the broad phase's order, so ties resolve as they do for every hit.
    struct Entry {
        float distance;
        size_t index;
        const btCollisionObject* obj;
    };
    std::vector<Entry> order;
    order.reserve(gather.objects.size());
    const btVector3 dir = bt::To(ray.direction);
    for (size_t i = 0; i < gather.objects.size(); ++i) {
        const btCollisionObject* obj = gather.objects[i];
        const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
        float enter = 0;
        if (proxy) {
            // Finds where the ray enters the box by clipping it against the three pairs of faces.
            // From x = 0 towards +x, a box from 4 to 6 gives an entry at 4. Starting `lo` at 0
            // means a box around the origin is entered at once.
            float lo = 0, hi = length;
            for (int axis = 0; axis < 3; ++axis) {
                const float o = from[axis], d = dir[axis];
                const float mn = proxy->m_aabbMin[axis], mx = proxy->m_aabbMax[axis];
                if (std::abs(d) < 1e-12f) {
                    if (o < mn || o > mx) lo = hi + 1;  // parallel and outside: keep it, but last
                    continue;
                }
                float t0 = (mn - o) / d, t1 = (mx - o) / d;
                // A ray running towards negative values meets the far face first, so the two
                // distances are swapped.
                if (t0 > t1) std::swap(t0, t1);
                lo = std::max(lo, t0);
                hi = std::min(hi, t1);
            }
            // The broad phase saw an overlap; rounding may disagree, so a miss here only sorts late.
            enter = lo <= hi ? lo : length;
        }
        order.push_back({enter, i, obj});
    }
    std::stable_sort(order.begin(), order.end(), [](const Entry& x, const Entry& y) { return x.distance < y.distance; });
    for (const Entry& e : order) {
        // A little slack: the box and the shape are measured by different sums.
        if (!out.empty() && e.distance > best + 1e-3f + best * 1e-5f) break;
        current = e.index;
        testObject(e.obj);
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    // Written as a negated test so that a NaN distance is refused along with zero and negative
    // ones. On any failure `hit` is left as it was.
    if (!(maxDistance > 0) || glm::length(ray.direction) < 1e-12f || !std::isfinite(ray.origin.x + ray.origin.y + ray.origin.z))
        return false;
    bool triggers = q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    // The cap turns an infinite distance into a finite ray that Bullet can test.
    RayCandidates(Ray(ray.origin, ray.direction), std::min(maxDistance, kMaxRayLength), layerMask, triggers, hits, true);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    if (!(maxDistance > 0) || glm::length(ray.direction) < 1e-12f || !std::isfinite(ray.origin.x + ray.origin.y + ray.origin.z))
        return out;
    Ray r(ray.origin, ray.direction);
    float length = std::min(maxDistance, kMaxRayLength);
    // An explicit choice in the call wins; only UseGlobal looks at the world's setting.
    bool triggers = q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    RayCandidates(r, length, layerMask, triggers, out, false);
    return out;
}

}  // namespace rt
