/*
 * Publishes a scene's fish configurations through a map held by the NigiriManager singleton, so
 * lookups read that shared map and not this component's own list.
 */
#include "game/kitchen/nigiri/NirigiNetaConfigReference.h"

#include "game/app/AppConst.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Log.h"

namespace sushi {

namespace {
std::string NetaName(SushiConfig::NigiriNetaType type) {
    const char* name = rt::EnumTraits<SushiConfig::NigiriNetaType>::Info().NameOf(static_cast<int>(type));
    return name ? name : std::to_string(static_cast<int>(type));
}
}  // namespace

void NirigiNetaConfigReference::Awake() {
    auto& map = NigiriManager::Instance()->NigiriNetaConfigs;
    // A map that already has entries is left as it is; this list is then not merged in.
    if (!map.empty()) return;
    for (const auto& ref : configs)
        if (NigiriNetaConfig* config = ref.get()) map[config->netaType] = config;
}

// Empties the whole shared map, which lets a later Awake fill it again, since Awake skips a map
// with entries.
void NirigiNetaConfigReference::OnDestroy() {
    NigiriManager::Instance()->NigiriNetaConfigs.clear();
    configs.clear();
}

NigiriNetaConfig* NirigiNetaConfigReference::GetNigiriNetaConfigWithFishType(SushiConfig::NigiriNetaType type) const {
    const auto& map = NigiriManager::Instance()->NigiriNetaConfigs;
    auto it = map.find(type);
    NigiriNetaConfig* config = it == map.end() ? nullptr : it->second.get();
    if (!config) rt::Log::Error("NirigiNetaConfigReference: no configuration for fish {}", NetaName(type));
    return config;
}

RT_REGISTER_COMPONENT(NirigiNetaConfigReference);

}  // namespace sushi
