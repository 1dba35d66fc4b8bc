#pragma once
#include <vector>

#include "game/data/SushiConfig.h"
#include "game/kitchen/nigiri/NigiriNetaConfig.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"

namespace sushi {

// The kitchen scene's list of per-fish configurations. It fills the nigiri manager's map when
// created (a later entry of the same fish replaces an earlier one) and empties it when destroyed.
class NirigiNetaConfigReference : public rt::Behaviour {
public:
    std::vector<rt::Ref<NigiriNetaConfig>> configs;  // serialized

    static void Describe(rt::Fields<NirigiNetaConfigReference>& f) {
        f.Field("configs", &NirigiNetaConfigReference::configs);
    }

    // The configuration of that fish; null (with an error line) when the scene has none.
    NigiriNetaConfig* GetNigiriNetaConfigWithFishType(SushiConfig::NigiriNetaType type) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace sushi
