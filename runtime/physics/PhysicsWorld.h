#pragma once
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "runtime/core/Engine.h"
#include "runtime/core/Math.h"
#include "runtime/core/MoveLog.h"
#include "runtime/core/Ref.h"
#include "runtime/physics/Collision.h"
#include "runtime/physics/Physics.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace rt {

class Collider;
class FixedJoint;
class Rigidbody;

// The physics scene of one engine, on a Bullet dynamics world. Components register as they go
// live; changes are gathered and applied before each step and each query. One step per fixed
// step of the frame loop; contact and trigger messages follow in the callbacks phase.
class PhysicsWorld : public EngineService {
public:
    // Separation under which two shapes count as touching.
    static constexpr float kContactOffset = 0.01f;

    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current engine's physics scene; Find gives null when there is no engine.
    static PhysicsWorld& Get();
    static PhysicsWorld* Find();

    void Step(float dt);
    void DeliverMessages();
    void Sync();

    Vec3 gravity() const { return _gravity; }
    void set_gravity(const Vec3& g);
    // Constraint-solver passes per step (Bullet's default 10): fewer is faster, more is stiffer.
    int solverIterations() const;
    void set_solverIterations(int n);
    bool queriesHitTriggers = true;

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q);

    void IgnoreCollision(Collider* a, Collider* b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;

    btDiscreteDynamicsWorld* bullet() const { return _world.get(); }
    int steps() const { return _steps; }

    // Component plumbing.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);
    void Register(FixedJoint* j);
    void Unregister(FixedJoint* j);
    void MarkDirty(Collider* c);
    void MarkDirty(Rigidbody* b);
    void MarkDirty(FixedJoint* j);
    // Called from destructors: drops every pointer to the object.
    void Forget(Collider* c);
    void Forget(Rigidbody* b);
    void Forget(FixedJoint* j);

    // Collider of a Bullet object, given the child index a contact or hit reports.
    static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
    // Whether two Bullet objects may touch at all (the broad phase asks).
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    // The first live body on the collider's object or above it.
    static Rigidbody* OwnerBody(const Collider* c);

private:
    struct Contact {
        Ref<Collider> a, b;
        Collider* rawA = nullptr;
        Collider* rawB = nullptr;
        bool trigger = false;
        std::vector<ContactPoint> points;  // seen from a: normals point from b to a
        Vec3 velA{0, 0, 0}, velB{0, 0, 0};
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        Contact contact;
        bool cancelled = false;
    };
    struct JointBreak {
        Ref<GameObject> object;
        Ref<FixedJoint> joint;
        float force;
    };
    using PairKey = std::pair<int, int>;

    void RebuildBody(Rigidbody* b);
    void DetachBody(Rigidbody* b);
    void RemoveFromCompound(Collider* c);
    void RebuildStandalone(Collider* c);
    void RemoveStandalone(Collider* c);
    bool EnsureShape(Collider* c, bool onMovingBody);
    void DetachJoint(FixedJoint* j);
    void AttachJoint(FixedJoint* j);
    void SyncPoses();
    void SyncBodyPose(Rigidbody* b);
    void SyncColliderPose(Collider* c);
    void CollectContacts();
    bool Heard(Collider* c) const;
    void CheckJoints();
    std::vector<Event> ExitContactsOf(const Collider* c);
    void Deliver(const Event& e, bool requireLive);
    void RayCandidates(const Ray& ray, float length, int layerMask, bool triggers, std::vector<RaycastHit>& out,
                       bool closestOnly);
    void UpdateBodyPose(Rigidbody* b);
    void SetBodyGravity(Rigidbody* b);

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;

    Vec3 _gravity{0, -9.81f, 0};
    // Transforms of registered colliders and bodies report their moves here: a query syncs
    // what moved, not every body.
    MoveLog _moves;
    uint64_t _poseChecks = 0;
    std::vector<Collider*> _colliders;
    std::vector<Rigidbody*> _bodies;
    std::vector<FixedJoint*> _joints;
    std::vector<Collider*> _dirtyColliders;
    std::vector<Rigidbody*> _dirtyBodies;
    std::vector<FixedJoint*> _dirtyJoints;

    std::map<PairKey, Contact> _contacts;  // touching at the last step, by instance ids
    std::set<PairKey> _ignored;
    std::vector<Event> _events;  // found by the last step, delivered in the callbacks phase
    size_t _deliverIndex = 0;
    bool _delivering = false;
    std::vector<JointBreak> _breaks;
    std::vector<int> _hooks;
    int _steps = 0;
    bool _syncing = false;
    int _resyncDepth = 0;
};

}  // namespace rt
