#pragma once
#include "game/data/SushiConfig.h"
#include "game/kitchen/base/IconItemBase.h"
#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Math.h"

namespace sushi {

// One filling of the maki menu: its type, its icon and the template of one piece. A data asset
// ({"asset": "templates/maki_neta_config_salmon", "component": "MakiNetaConfig"}).
class MakiNetaConfig : public rt::Component, public MakiNetaIconItem {
public:
    rt::Ref<rt::GameObject> netaPrefab;  // serialized
    // The menu shows this colour where the config has no icon sprite.
    rt::Color iconColor{1, 1, 1, 1};     // serialized

    SushiConfig::MakiNetaType NetaType() const { return itemType; }

    static void Describe(rt::Fields<MakiNetaConfig>& f) {
        f.Field("itemType", &MakiNetaConfig::itemType).Field("netaPrefab", &MakiNetaConfig::netaPrefab)
            .Field("iconColor", &MakiNetaConfig::iconColor);
    }
};

}  // namespace sushi
