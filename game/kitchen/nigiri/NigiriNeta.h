#pragma once
#include "game/data/SushiConfig.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"

namespace sushi {

// Marks a topping slice: what it adds to the nigiri topping counter when the piece is done.
class NigiriNeta : public rt::Behaviour {
public:
    SushiConfig::NigiriNetaType netaType = SushiConfig::NigiriNetaType::None;  // serialized
    int numberOfGrains = 1;                                                   // serialized

    static void Describe(rt::Fields<NigiriNeta>& f) {
        f.Field("netaType", &NigiriNeta::netaType).Field("numberOfGrains", &NigiriNeta::numberOfGrains);
    }
};

}  // namespace sushi
