/*
 * Measures how fast a piece's particles move. Awake finds the actor, inactive children included,
 * and each measure checks that it exists and is in a solver before reading its particles.
 */
#include "game/kitchen/physics/SoftbodyActorUtilBase.h"

#include <limits>

#include "runtime/core/GameObject.h"

namespace sushi {

void SoftbodyActorUtilBase::Awake() { _actor = GetComponentInChildren<rt::ParticleActor>(true); }

float SoftbodyActorUtilBase::GetParticleMaxVelocity() const {
    const rt::ParticleActor* a = _actor.get();
    if (!a || !a->isInSolver()) return std::numeric_limits<float>::max();
    if (a->particleCount() == 0) return 0;
    return a->GetMaxParticleSpeed();
}

float SoftbodyActorUtilBase::GetSumOfParticleVelocities() const {
    const rt::ParticleActor* a = _actor.get();
    if (!a || !a->isInSolver()) return 0;
    // The buffer is a member so that its storage can be reused from call to call.
    a->GetParticleVelocities(_velocities);
    float sum = 0;
    // Lengths are summed, not vectors: two particles moving at 1 in opposite directions give 2,
    // not 0.
    for (const rt::Vec3& v : _velocities) sum += glm::length(v);
    return sum;
}

float SoftbodyActorUtilBase::GetAverageOfParticleVelocities() const {
    const rt::ParticleActor* a = _actor.get();
    if (!a || !a->isInSolver() || a->particleCount() == 0) return 0;
    return GetSumOfParticleVelocities() / static_cast<float>(a->particleCount());
}

}  // namespace sushi
