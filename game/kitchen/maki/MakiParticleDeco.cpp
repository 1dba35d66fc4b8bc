/*
 * Finishes each object made from a settled grain: freezes it if its immobilizer asks for that,
 * copies the decoration type onto it, and counts it against the budget that CanConvert checks.
 */
#include "game/kitchen/maki/MakiParticleDeco.h"

#include "game/kitchen/maki/MakiDeco.h"
#include "game/kitchen/physics/BaseImmobilizer.h"
#include "runtime/core/ComponentType.h"

namespace sushi {

void MakiParticleDeco::OnParticleConverted(rt::GameObject* meshObject) {
    if (auto* immobilizer = meshObject->GetComponent<BaseImmobilizer>();
        immobilizer && immobilizer->IsImmobilizedOnParticleCollision())
        immobilizer->Immobilize();
    if (auto* deco = meshObject->GetComponent<MakiDeco>()) deco->decoType = decoType;
    if (budget) ++budget->converted;
}

RT_REGISTER_COMPONENT(MakiParticleDeco);

}  // namespace sushi
