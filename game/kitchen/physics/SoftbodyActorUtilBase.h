#pragma once
#include <vector>

#include "game/util/BehaviourEx.h"
#include "runtime/particles/ParticleActor.h"

namespace sushi {

// What the soft-body helpers ask of a piece's particles: how fast they move.
class SoftbodyActorUtilBase : public BehaviourEx {
public:
    // The fastest particle's speed; the largest float when there is no actor or it is in no
    // solver (it has not settled, as far as anyone can tell); 0 for an actor without particles.
    float GetParticleMaxVelocity() const;
    // The particles' speeds summed; 0 without an actor or solver.
    float GetSumOfParticleVelocities() const;
    // The mean speed; 0 when there is nothing to average.
    float GetAverageOfParticleVelocities() const;
    rt::ParticleActor* actor() const { return _actor.get(); }

protected:
    void Awake() override;

    rt::Ref<rt::ParticleActor> _actor;

private:
    mutable std::vector<rt::Vec3> _velocities;
};

}  // namespace sushi
