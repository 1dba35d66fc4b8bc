#include "game/kitchen/nigiri/NirigiNetaConfigReference.h"

#include "runtime/core/ComponentType.h"

namespace sushi {

void NirigiNetaConfigReference::Awake() {}
void NirigiNetaConfigReference::OnDestroy() {}
NigiriNetaConfig* NirigiNetaConfigReference::GetNigiriNetaConfigWithFishType(SushiConfig::NigiriNetaType) const {
    return nullptr;
}

RT_REGISTER_COMPONENT(NirigiNetaConfigReference);

}  // namespace sushi
