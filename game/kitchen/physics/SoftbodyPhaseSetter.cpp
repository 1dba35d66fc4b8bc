/*
 * Passes a collision phase to a particle actor and its collider link. The initial phase waits in a
 * routine until the actor has joined a solver; later changes go through ApplyPhase, which skips an
 * actor outside a solver but sets the link regardless.
 */
#include "game/kitchen/physics/SoftbodyPhaseSetter.h"

#include "runtime/core/GameObject.h"

namespace sushi {

void SoftbodyPhaseSetter::Awake() {
    _actor = GetComponentInChildren<rt::ParticleActor>(true);
    _colliderLink = GetComponentInChildren<rt::ParticleColliderLink>(true);
    Phase = initialPhase;
}

void SoftbodyPhaseSetter::Start() {
    if (_actor) StartRoutine(SetInitialPhaseWhenInSolver());
}

rt::Routine SoftbodyPhaseSetter::SetInitialPhaseWhenInSolver() {
    while (true) {
        // Read again on each pass, so an actor that goes away during the wait ends the routine.
        rt::ParticleActor* actor = _actor.get();
        if (!actor) co_return;
        if (actor->isInSolver()) {
            actor->SetPhase(initialPhase);
            co_return;
        }
        co_await rt::NextFrame();
    }
}

void SoftbodyPhaseSetter::ApplyPhase() {
    if (rt::ParticleActor* actor = _actor.get(); actor && actor->isInSolver()) actor->SetPhase(Phase);
    if (rt::ParticleColliderLink* link = _colliderLink.get()) link->SetPhase(Phase);
}

RT_REGISTER_COMPONENT(SoftbodyPhaseSetter);

}  // namespace sushi
