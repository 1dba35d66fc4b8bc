#pragma once
#include "game/data/SushiConfig.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"

namespace sushi {

// Marks a poured gunkan piece: what it adds to the topping counter when the piece is done.
class GunkanNeta : public rt::Behaviour {
public:
    SushiConfig::GunkanNetaType netaType = SushiConfig::GunkanNetaType::None;  // serialized
    int numberOfGrains = 1;                                                   // serialized

    static void Describe(rt::Fields<GunkanNeta>& f) {
        f.Field("netaType", &GunkanNeta::netaType).Field("numberOfGrains", &GunkanNeta::numberOfGrains);
    }
};

}  // namespace sushi
