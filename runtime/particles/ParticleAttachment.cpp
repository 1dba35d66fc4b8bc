/*
 * Holds chosen particles of an actor at fixed places in a target transform's space. Bind picks
 * them and records those places, and Solve moves them back there, binding first if needed. Static
 * particles are pinned and set exactly on their goal; dynamic ones go part of the way, and the
 * opposite push is gathered and given to the target's rigid body by PushBody. Bindings are stored
 * as particle numbers, so a changed particle count makes Solve choose again.
 */
#include "runtime/particles/ParticleAttachment.h"

#include <algorithm>

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleActor.h"
#include "runtime/particles/ParticleSolver.h"
#include "runtime/particles/ParticleWorld.h"
#include "runtime/physics/Rigidbody.h"

namespace rt {

ParticleActor* ParticleAttachment::actor() const { return gameObject() ? GetComponent<ParticleActor>() : nullptr; }

void ParticleAttachment::OnLiveChanged(bool live) {
    if (auto* w = ParticleWorld::Find()) w->SetAttachmentLive(this, live);
    if (!live) Release();
}

// Fails without side effects until there is an actor, a target and a solver, so Solve can simply
// try again. Finding no particle in range still counts as bound.
bool ParticleAttachment::Bind() {
    ParticleActor* a = actor();
    Transform* t = target.get();
    if (!a || !t || !a->solver()) return false;
    ParticleSolver& s = *a->solver();
    _particles.clear();
    _local.clear();
    const Vec3 at = t->position();
    const Mat4 toLocal = t->worldToLocalMatrix();
    for (int k = 0; k < a->particleCount(); ++k) {
        Vec3 p = s.position(a->solverIndices()[static_cast<size_t>(k)]);
        if (radius > 0 && glm::length(p - at) > radius) continue;
        _particles.push_back(k);
        // Stored in the target's space, so the place follows the target's later movement, rotation
        // and scale.
        _local.push_back(Vec3(toLocal * Vec4(p, 1)));
    }
    _bound = true;
    _boundCount = a->particleCount();
    if (attachmentType == AttachmentType::Static)
        for (int k : _particles) s._pinned[static_cast<size_t>(a->solverIndices()[static_cast<size_t>(k)])] = 1;
    return true;
}

void ParticleAttachment::Release() {
    ParticleActor* a = actor();
    if (a && a->solver() && _bound) {
        ParticleSolver& s = *a->solver();
        // The actor may have lost particles since binding, and a number past the end must not
        // index its list.
        for (int k : _particles)
            if (k < a->particleCount()) s._pinned[static_cast<size_t>(a->solverIndices()[static_cast<size_t>(k)])] = 0;
    }
    _particles.clear();
    _local.clear();
    _bound = false;
}

void ParticleAttachment::Solve(float h) {
    ParticleActor* a = actor();
    Transform* t = target.get();
    if (!a || !t || !a->solver()) return;
    // The new binding starts from where the particles are now, not from their old places.
    if (!_bound || _boundCount != a->particleCount()) {
        Release();
        if (!Bind()) return;
    }
    ParticleSolver& s = *a->solver();
    const Mat4& toWorld = t->localToWorldMatrix();
    // The share of the gap left after one call: at 0.2, a gap of 0.10 shrinks to 0.02.
    const float keep = std::clamp(compliance, 0.0f, 1.0f);
    Vec3 reaction(0), momentum(0);
    float held = 0;
    for (size_t k = 0; k < _particles.size(); ++k) {
        size_t u = static_cast<size_t>(a->solverIndices()[static_cast<size_t>(_particles[k])]);
        Vec3 goal = Vec3(toWorld * Vec4(_local[k], 1));
        if (attachmentType == AttachmentType::Static) {
            s._pos[u] = goal;
        } else if (s._invMass[u] > 0) {
            // Only particles with a positive inverse mass get here, so the division below is never
            // by zero.
            Vec3 move = (goal - s._pos[u]) * (1.0f - keep);
            s._pos[u] += move;
            const float m = 1.0f / s._invMass[u];
            // Mass times displacement, reversed; dividing by h later turns it into an impulse.
            reaction -= move * m;
            // Uses the position after the pull, so momentum / (h * held) is the mass-weighted mean
            // velocity of the held particles.
            momentum += (s._pos[u] - s._prev[u]) * m;
            held += m;
        }
    }
    if (attachmentType == AttachmentType::Dynamic && h > 0 && held > 0) {
        // A kinematic body takes no push. The reaction is divided by the iteration count so that
        // repeated solves do not add up to several times the push, and the minimum of 1 avoids
        // dividing by zero.
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && !rb->isKinematic())
            PushBody(*rb, reaction / h / static_cast<float>(std::max(1, s.iterations)), momentum / (h * held), held);
    }
}

void ParticleAttachment::PushBody(Rigidbody& rb, const Vec3& impulse, const Vec3& particleVelocity, float particleMass) {
    // The hold is a soft, lossy link: at most it brings the body to the speed it shares with its
    // particles, never past it. Particles stopped by a collider while the body sinks into it
    // would otherwise pull back on it every iteration and throw it off.
    const float bodyMass = rb.mass();
    const Vec3 relative = particleVelocity - rb.velocity();
    const float gap = glm::length(relative);
    // Written as negated comparisons so that NaN also returns here, before the division by gap.
    if (!(gap > 1e-6f) || !(bodyMass > 0)) return;
    const Vec3 along = relative / gap;
    // The speed change that brings the body to the common speed. With a 3 kg body at rest and 1 kg
    // of particles at 2 m/s, it is 2 * 1 / 4 = 0.5.
    const float most = gap * particleMass / (particleMass + bodyMass);
    // Only the part of the impulse along the gap counts, and one that would widen the gap becomes
    // 0. In the same case an impulse of 6 asks for 6 / 3 = 2 and is cut to 0.5, so the body
    // receives 1.5.
    const float change = std::clamp(glm::dot(impulse, along) / bodyMass, 0.0f, most);
    if (change > 0) rb.AddForce(along * (change * bodyMass), ForceMode::Impulse);
}

RT_REGISTER_COMPONENT(ParticleAttachment);

}  // namespace rt
