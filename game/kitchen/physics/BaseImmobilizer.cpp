/*
 * Rest, or a direct call to Immobilize, leads into ImmobilizeInternal, which ends the fall-out
 * check, lets the subclass strip and attach the piece, and destroys this component.
 */
#include "game/kitchen/physics/BaseImmobilizer.h"

#include "runtime/core/Engine.h"
#include "runtime/core/Random.h"

namespace sushi {

void BaseImmobilizer::Awake() {
    // Drawn from 0.001 up, so a probability of 0 never passes.
    _isImmobilizedOnParticleCollision = rt::Random::Range(0.001f, 1.0f) <= ProbabilityOfImmobilizedOnParticleCollision;
}

void BaseImmobilizer::Start() { StartCheckFallOut(); }

void BaseImmobilizer::Immobilize() {
    CancelCheckPositionStay();
    if (!_isImmobilized) ImmobilizeInternal();
}

void BaseImmobilizer::OnPositionStayDetected() {
    if (!_isImmobilized) ImmobilizeInternal();
}

void BaseImmobilizer::ImmobilizeInternal() {
    _isImmobilized = true;
    CancelCheckFallOut();
    RemoveComponentsOnImmobilized();
    OnImmobilized();
    rt::Destroy(this);
}

}  // namespace sushi
