#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/particles/ParticleActor.h"
#include "runtime/particles/ParticleColliderLink.h"

namespace sushi {

// The collision group of a soft piece: pieces of one phase pass through each other, so a slice
// in the player's hand keeps its own until it is let go.
class SoftbodyPhaseSetter : public rt::Behaviour {
public:
    int initialPhase = 0;  // serialized
    int Phase = 0;

    static void Describe(rt::Fields<SoftbodyPhaseSetter>& f) { f.Field("initialPhase", &SoftbodyPhaseSetter::initialPhase); }

    void SetPhaseAndApply(int phase) {
        Phase = phase;
        ApplyPhase();
    }
    // Gives Phase to the actor (once it is in a solver) and to the collider link.
    void ApplyPhase();
    void ResetPhase() {
        Phase = initialPhase;
        ApplyPhase();
    }
    rt::ParticleActor* actor() const { return _actor.get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    rt::Routine SetInitialPhaseWhenInSolver();
    rt::Ref<rt::ParticleActor> _actor;
    rt::Ref<rt::ParticleColliderLink> _colliderLink;
};

}  // namespace sushi
