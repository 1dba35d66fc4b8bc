#pragma once
#include <functional>
#include <limits>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/particles/ParticleContact.h"
#include "runtime/particles/SpatialHash.h"

namespace rt {

class Collider;
class Rigidbody;
class ParticleActor;
class ParticleColliderLink;
class ParticleRigidbodyLink;
class SoftBody;
class Fluid;

// The particle world of a scene: soft bodies and fluids below it in the hierarchy join it and are
// stepped in fixed steps, after the rigid-body step, with position-based dynamics. Particles
// collide with each other across collision groups (phases) and with every enabled collider link.
// Disabling the component pauses the simulation.
class ParticleSolver : public Component {
public:
    static constexpr float kMaxFloat = std::numeric_limits<float>::max();

    Vec3 gravity{0, -9.81f, 0};   // serialized
    int substeps = 2;              // serialized: solver passes per fixed step
    int iterations = 3;            // serialized: constraint iterations per substep
    float damping = 0.02f;         // serialized: velocity lost per second (fraction)
    float maxSpeed = 20.0f;        // serialized: a particle's speed is clamped to this
    float collisionMargin = 0.01f; // serialized: contacts are reported up to this gap
    float particleFriction = 0.2f; // serialized

    ParticleSolver();
    ~ParticleSolver() override;

    static void Describe(Fields<ParticleSolver>& f) {
        f.Field("gravity", &ParticleSolver::gravity)
            .Field("substeps", &ParticleSolver::substeps)
            .Field("iterations", &ParticleSolver::iterations)
            .Field("damping", &ParticleSolver::damping)
            .Field("maxSpeed", &ParticleSolver::maxSpeed)
            .Field("collisionMargin", &ParticleSolver::collisionMargin)
            .Field("particleFriction", &ParticleSolver::particleFriction);
    }

    // Actors in the solver, in the order they joined.
    const std::vector<ParticleActor*>& actors() const { return _actors; }
    bool AddActor(ParticleActor* actor);
    bool RemoveActor(ParticleActor* actor);

    // The particle-to-actor table: the actor that owns a solver particle index (null when free).
    ParticleActor* GetActorOfParticle(int particleIndex) const;
    // The collider-by-id table: the collider of a link's id (null when gone).
    static Collider* GetCollider(int colliderId);
    static ParticleColliderLink* GetColliderLink(int colliderId);

    // The fastest particle of the solver (m/s); 0 without particles.
    float GetMaxParticleSpeed() const;
    int activeParticleCount() const { return _activeCount; }
    int particleCapacity() const { return static_cast<int>(_pos.size()); }

    // Contacts with linked colliders of the last step; listeners hear them after each step.
    using CollisionCallback = std::function<void(ParticleSolver&, const std::vector<ParticleContact>&)>;
    int AddCollisionCallback(CollisionCallback fn);
    void RemoveCollisionCallback(int id);
    const std::vector<ParticleContact>& contacts() const { return _contacts; }

    // One fixed step of dt seconds (the engine calls it in the particle phase).
    void Step(float dt);

    // Solver arrays, by particle index (actors read them through their own indices).
    const Vec3& position(int i) const { return _pos[i]; }
    const Vec3& velocity(int i) const { return _vel[i]; }
    float invMass(int i) const { return _invMass[i]; }
    float radius(int i) const { return _radius[i]; }
    int phase(int i) const { return _phase[i]; }

protected:
    void OnLiveChanged(bool live) override;
    void OnDestroy() override;

private:
    friend class ParticleActor;
    friend class SoftBody;
    friend class Fluid;
    friend class ParticleAttachment;

    // Particle storage, structure of arrays. Free slots are kept in a list and reused.
    int AllocateParticles(int count, std::vector<int>& out);
    void FreeParticles(const std::vector<int>& indices);

    void Predict(float h);
    void FindPairs();
    void CollectLinks();
    void FindColliderCandidates();
    void CatchCrossings();
    void SolveParticleCollisions(float h);
    void SolveColliders(float h, bool report);
    void FinishVelocities(float h);
    void CaptureColliders();

    std::vector<Vec3> _pos, _prev, _vel, _delta;
    std::vector<float> _invMass, _radius;
    std::vector<int> _phase, _owner;  // owner: index in _actors, -1 when free
    std::vector<uint8_t> _active, _selfCollide, _fluid, _pinned;
    std::vector<int> _free;
    int _activeCount = 0;
    float _maxRadius = 0.05f;
    float _stepDt = 0.02f;

    std::vector<ParticleActor*> _actors;
    std::vector<int> _activeList;  // indices of active particles, rebuilt when actors change
    bool _listDirty = true;
    SpatialHash _hash;
    // Per substep, reused: particle pairs that may touch, and particles near each collider link.
    std::vector<std::pair<int, int>> _pairs;
    std::vector<std::pair<int, int>> _candidates;  // particle, entry of _linkInfo
    // Per candidate: the side of the surface the particle was on at the start of the substep, so
    // one that sank past the middle of a thin shape is pushed back out where it came in.
    struct EntrySide {
        Vec3 point{0, 0, 0};  // in the link's captured frame
        Vec3 normal{0, 0, 0}; // zero: unknown (the particle was not near)
    };
    std::vector<EntrySide> _entry;
    struct LinkInfo {
        ParticleColliderLink* link;
        ParticleRigidbodyLink* body;
        Rigidbody* rigidbody;  // the dynamic body that takes its share of each contact; null: immovable
        int motion;            // entry of _bodyMotion
    };
    std::vector<LinkInfo> _linkInfo;
    // How far each linked body has given way to the particles during this step, and the velocity
    // it was given: later iterations and substeps see the body where the particles pushed it, so
    // a contact is not paid for again.
    struct BodyMotion {
        Vec3 moved{0, 0, 0};
        Vec3 velocity{0, 0, 0};
    };
    std::vector<BodyMotion> _bodyMotion;  // by index in the world's link list, reset each step

    std::vector<ParticleContact> _contacts;
    struct Listener {
        int id;
        CollisionCallback fn;
    };
    std::vector<Listener> _listeners;
    int _nextListener = 1;
    bool _raising = false;
};

}  // namespace rt
