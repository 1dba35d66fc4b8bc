#pragma once
#include "game/data/SushiConfig.h"
#include "game/kitchen/base/IconItemBase.h"
#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

namespace sushi {

// What the nigiri kitchen needs of one fish: the whole fish that drops onto the board, the
// slice handed out for stacking, and where that slice waits. A data asset: content authors one
// template holding this component per fish and the scene lists them
// ({"asset": "templates/nigiri_neta_config_salmon", "component": "NigiriNetaConfig"}).
class NigiriNetaConfig : public rt::Component, public NigiriNetaIconItem {
public:
    SushiConfig::NigiriNetaType netaType = SushiConfig::NigiriNetaType::None;  // serialized
    rt::Ref<rt::GameObject> CaughtFishPrefab;                                 // serialized
    rt::Ref<rt::GameObject> NetaPrefab;                                       // serialized
    rt::Vec3 initialPositionOffset{0, 0, 0};                                  // serialized
    bool skipCutPhase = false;                                                // serialized

    static void Describe(rt::Fields<NigiriNetaConfig>& f) {
        f.Field("itemType", &NigiriNetaConfig::itemType)
            .Field("netaType", &NigiriNetaConfig::netaType)
            .Field("CaughtFishPrefab", &NigiriNetaConfig::CaughtFishPrefab)
            .Field("NetaPrefab", &NigiriNetaConfig::NetaPrefab)
            .Field("initialPositionOffset", &NigiriNetaConfig::initialPositionOffset)
            .Field("skipCutPhase", &NigiriNetaConfig::skipCutPhase);
    }
};

}  // namespace sushi
