#pragma once
#include <limits>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/physics/Rigidbody.h"

namespace rt {

class ParticleSolver;

// Something made of particles in a ParticleSolver: a soft body or a fluid. It joins the first
// solver above it once it is live (and keeps trying each step until there is one), and leaves it
// when it is disabled or destroyed. Particles with the same phase do not collide with each other
// unless `selfCollision` is set, nor with a collider link of that phase.
class ParticleActor : public Component {
public:
    static constexpr float kImmovable = std::numeric_limits<float>::max();

    ParticleActor();
    ~ParticleActor() override;

    // The solver this actor is in; null before it joined or after it left.
    ParticleSolver* solver() const { return _solver; }
    bool isInSolver() const { return _solver != nullptr; }
    // Leaves the solver now; the actor stays out until it is enabled again.
    void RemoveFromSolver();

    int phase() const { return _phase; }
    void SetPhase(int phase);
    bool selfCollision() const { return _selfCollision; }
    void SetSelfCollision(bool on);

    // Total mass, spread evenly over the particles. The largest float (or infinity) pins them.
    float mass() const { return _mass; }
    void SetMass(float mass);

    int particleCount() const { return static_cast<int>(_indices.size()); }
    // Solver indices of this actor's particles.
    const std::vector<int>& solverIndices() const { return _indices; }
    Vec3 GetParticlePosition(int i) const;
    Vec3 GetParticleVelocity(int i) const;
    // Every particle's velocity, in particle order, into `out` (resized; no allocation once big enough).
    void GetParticleVelocities(std::vector<Vec3>& out) const;
    // The largest particle speed; 0 without particles or outside a solver.
    float GetMaxParticleSpeed() const;
    // Mean particle position (world); the transform's position outside a solver.
    Vec3 GetCenter() const;

    // Pushes every particle: a force spreads over the particles by mass, an impulse changes the
    // actor's momentum, velocity change and acceleration apply to each particle alike.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // Moves every particle by the same offset (keeping velocities).
    void Teleport(const Vec3& offset);

    static void Describe(Fields<ParticleActor>& f) {
        f.Field("phase", &ParticleActor::_phase)
            .Field("selfCollision", &ParticleActor::_selfCollision)
            .Field("mass", &ParticleActor::_mass);
    }

protected:
    void OnLiveChanged(bool live) override;

    // The solver calls these: make the particles in `solver` (fill positions, radii...), and
    // apply this actor's constraints once per iteration.
    virtual bool CreateParticles(ParticleSolver& solver) = 0;
    virtual void SolveConstraints(ParticleSolver& solver, float h) { (void)solver, (void)h; }
    // Around each substep: after the prediction, and after velocities were derived.
    virtual void BeginSubstep(ParticleSolver& solver, float h) { (void)solver, (void)h; }
    virtual void EndSubstep(ParticleSolver& solver, float h) { (void)solver, (void)h; }
    // After each fixed step (frames of clusters, emission...).
    virtual void AfterStep(ParticleSolver& solver, float dt) { (void)solver, (void)dt; }
    // Before the particles go back to the solver's free list.
    virtual void OnLeaveSolver() {}

    void ApplyMassAndPhase();
    // Inverse mass of one particle; 0 pins. By default the actor's mass spreads evenly.
    virtual float ParticleInvMass() const;
    // Adds particles to this actor at run time (fluids emit); returns the first new particle number.
    int AppendParticles(int count);
    void RemoveParticleAt(int i);  // swaps the last one in

    std::vector<int> _indices;
    int _phase = 0;
    bool _selfCollision = false;
    float _mass = 1.0f;

private:
    friend class ParticleSolver;
    friend class ParticleWorld;
    bool Join();
    void Leave();

    ParticleSolver* _solver = nullptr;
    bool _removedByCall = false;
};

}  // namespace rt
