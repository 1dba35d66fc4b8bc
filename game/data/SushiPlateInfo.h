#pragma once
#include "game/app/AppConst.h"
#include "game/data/NetaCounterView.h"
#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"

namespace sushi {

// What a finished plate carries: the kitchen, the pieces by topping id, and its height.
// `netaAndCount` is the kitchen manager's live counter view, not a copy: it changes when that
// kitchen clears its counter for the next piece, so readers that keep it copy the map.
class SushiPlateInfo : public rt::Component {
public:
    AppConst::KitchenType kitchenType = AppConst::KitchenType::Nigiri;
    NetaCounterView netaAndCount;  // topping or decoration id → pieces; a stable key order
    float sushiHeight = 0;         // world units

    static void Describe(rt::Fields<SushiPlateInfo>& f) {
        f.Field("kitchenType", &SushiPlateInfo::kitchenType).Field("sushiHeight", &SushiPlateInfo::sushiHeight);
    }
};

}  // namespace sushi
