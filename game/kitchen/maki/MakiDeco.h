#pragma once
#include "game/data/SushiConfig.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"

namespace sushi {

// Marks a decoration object on a maki slice: what it adds to the topping counter.
class MakiDeco : public rt::Behaviour {
public:
    SushiConfig::MakiDecoType decoType = SushiConfig::MakiDecoType::None;  // serialized
    int numberOfGrains = 1;                                                // serialized

    static void Describe(rt::Fields<MakiDeco>& f) {
        f.Field("decoType", &MakiDeco::decoType).Field("numberOfGrains", &MakiDeco::numberOfGrains);
    }
};

}  // namespace sushi
