/*
 * Gives each piece made from a topping particle its own phase, settles it where its immobilizer
 * asks for that, and counts it towards maxInstances.
 */
#include "game/kitchen/gunkan/GunkanParticleNeta.h"

#include "game/kitchen/physics/BaseImmobilizer.h"
#include "runtime/core/ComponentType.h"
#include "runtime/particles/ParticleColliderLink.h"

namespace sushi {

void GunkanParticleNeta::Update() {
    // Particles still in the air simply expire.
    if (ReachedMaxInstances()) set_enabled(false);
}

void GunkanParticleNeta::OnParticleConverted(rt::GameObject* meshObject) {
    // With basePhase 10, the first three pieces get 10, 11 and 12.
    if (auto* link = meshObject->GetComponent<rt::ParticleColliderLink>()) link->SetPhase(_phase + basePhase);
    if (auto* immobilizer = meshObject->GetComponent<BaseImmobilizer>();
        immobilizer && immobilizer->IsImmobilizedOnParticleCollision())
        immobilizer->Immobilize();
    ++_phase;
    ++_instances;
    // Equality makes this fire on the piece that reaches the limit.
    if (_instances == maxInstances && OnReachMaxInstancesCallback) OnReachMaxInstancesCallback();
}

RT_REGISTER_COMPONENT(GunkanParticleNeta);

}  // namespace sushi
