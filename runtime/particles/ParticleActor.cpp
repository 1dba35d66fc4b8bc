/*
 * Keeps an actor's particles as a list of indices into arrays held by a ParticleSolver, and reads
 * or changes them through that list. Going live queues the actor with ParticleWorld; Join later
 * hands it to the solver found by the parent search, and Leave takes it out again. Phase,
 * self-collision and mass are stored on the actor and copied to its particles by
 * ApplyMassAndPhase, so the setters also work while there is no solver.
 */
#include "runtime/particles/ParticleActor.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleSolver.h"
#include "runtime/particles/ParticleWorld.h"

namespace rt {

ParticleActor::ParticleActor() = default;

ParticleActor::~ParticleActor() {
    if (_solver) _solver->RemoveActor(this);
}

void ParticleActor::OnLiveChanged(bool live) {
    auto* w = ParticleWorld::Find();
    if (live) {
        // Enabling cancels an earlier RemoveFromSolver; otherwise Join would keep the actor out.
        _removedByCall = false;
        // Joins at the next particle step, once whoever made it has set it up.
        if (w) w->Wait(this);
    } else {
        // Dropping out of the queue first means a disabled actor cannot be picked up later. Leave
        // runs even when there is no world.
        if (w) w->StopWaiting(this);
        Leave();
    }
}

// True means there is nothing left to try, which includes an actor taken out on purpose. False
// means no active solver was found yet.
bool ParticleActor::Join() {
    if (_solver) return true;
    if (_removedByCall) return true;  // stays out until enabled again
    ParticleSolver* s = GetComponentInParent<ParticleSolver>();
    if (!s || !s->isActiveAndEnabled()) return false;
    return s->AddActor(this);
}

void ParticleActor::Leave() {
    if (_solver) _solver->RemoveActor(this);
}

void ParticleActor::RemoveFromSolver() {
    // Set before leaving, so a later Join returns early instead of adding the actor back.
    _removedByCall = true;
    if (auto* w = ParticleWorld::Find()) w->StopWaiting(this);
    Leave();
}

void ParticleActor::SetPhase(int phase) {
    _phase = phase;
    ApplyMassAndPhase();
}

void ParticleActor::SetSelfCollision(bool on) {
    _selfCollision = on;
    ApplyMassAndPhase();
}

void ParticleActor::SetMass(float mass) {
    if (!(mass > 0)) return;  // zero, negative or NaN keeps the last good mass
    _mass = mass;
    ApplyMassAndPhase();
}

void ParticleActor::ApplyMassAndPhase() {
    // Without a solver or particles the new values just stay in the fields.
    if (!_solver || _indices.empty()) return;
    const float inv = ParticleInvMass();
    for (int i : _indices) {
        size_t u = static_cast<size_t>(i);
        _solver->_invMass[u] = inv;
        _solver->_phase[u] = _phase;
        _solver->_selfCollide[u] = _selfCollision ? 1 : 0;
    }
}

float ParticleActor::ParticleInvMass() const {
    const bool immovable = !std::isfinite(_mass) || _mass >= kImmovable;
    // The inverse of mass / count: 100 particles sharing a mass of 2 weigh 0.02 each, giving 50.
    // Immovable actors get 0, which pins them, and so do empty ones.
    return immovable || _indices.empty() ? 0.0f : static_cast<float>(_indices.size()) / _mass;
}

Vec3 ParticleActor::GetParticlePosition(int i) const {
    if (!_solver || i < 0 || i >= particleCount()) return Vec3(0);
    return _solver->position(_indices[static_cast<size_t>(i)]);
}

Vec3 ParticleActor::GetParticleVelocity(int i) const {
    if (!_solver || i < 0 || i >= particleCount()) return Vec3(0);
    return _solver->velocity(_indices[static_cast<size_t>(i)]);
}

void ParticleActor::GetParticleVelocities(std::vector<Vec3>& out) const {
    out.resize(_solver ? _indices.size() : 0);
    if (!_solver) return;
    for (size_t k = 0; k < _indices.size(); ++k) out[k] = _solver->velocity(_indices[k]);
}

float ParticleActor::GetMaxParticleSpeed() const {
    if (!_solver) return 0;
    float best = 0;
    for (int i : _indices) {
        const Vec3& v = _solver->velocity(i);
        // Squared speeds are compared, so a single square root at the end is enough.
        best = std::max(best, glm::dot(v, v));
    }
    return std::sqrt(best);
}

Vec3 ParticleActor::GetCenter() const {
    if (!_solver || _indices.empty()) return transform()->position();
    Vec3 sum(0);
    for (int i : _indices) sum += _solver->position(i);
    return sum / static_cast<float>(_indices.size());
}

void ParticleActor::AddForce(const Vec3& force, ForceMode mode) {
    if (!_solver || _indices.empty()) return;
    // The floor keeps Force and Acceleration from vanishing when the step length is zero.
    const float dt = std::max(_solver->_stepDt, 1e-4f);
    const float n = static_cast<float>(_indices.size());
    for (int i : _indices) {
        size_t u = static_cast<size_t>(i);
        float inv = _solver->_invMass[u];
        Vec3 dv(0);
        switch (mode) {
            // Dividing by n gives each particle an equal share. With mass 2 over 100 particles,
            // inv is 50, so an impulse of 4 adds 4 * 50 / 100 = 2, the same as 4 / 2 for the whole
            // body. Pinned particles have inv 0 and gain nothing in any mode.
            case ForceMode::Force: dv = force * (inv / n) * dt; break;
            case ForceMode::Impulse: dv = force * (inv / n); break;
            case ForceMode::VelocityChange: dv = inv > 0 ? force : Vec3(0); break;
            case ForceMode::Acceleration: dv = inv > 0 ? force * dt : Vec3(0); break;
        }
        _solver->_vel[u] += dv;
    }
}

void ParticleActor::Teleport(const Vec3& offset) {
    if (!_solver) return;
    for (int i : _indices) {
        size_t u = static_cast<size_t>(i);
        _solver->_pos[u] += offset;
        // The previous position moves too, so code that takes pos minus prev as movement sees no
        // jump.
        _solver->_prev[u] += offset;
    }
}

int ParticleActor::AppendParticles(int count) {
    if (!_solver) return -1;
    int first = _solver->AllocateParticles(count, _indices);
    // More particles change the even share of the mass, so the values are written again for old
    // and new ones alike.
    ApplyMassAndPhase();
    return first;
}

void ParticleActor::RemoveParticleAt(int i) {
    if (!_solver || i < 0 || i >= particleCount()) return;
    // The solver index is copied out before its slot in the list is overwritten. The last particle
    // then takes number i, so particle numbers held elsewhere may now mean another particle.
    std::vector<int> one{_indices[static_cast<size_t>(i)]};
    _solver->FreeParticles(one);
    _indices[static_cast<size_t>(i)] = _indices.back();
    _indices.pop_back();
}

}  // namespace rt
