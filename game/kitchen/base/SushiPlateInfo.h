#pragma once
#include <map>

#include "game/app/AppConst.h"
#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"

namespace sushi {

// What a finished plate carries: the kitchen, the pieces by topping id, and its height.
// It sits on the plate object, so whoever holds the plate can read it.
class SushiPlateInfo : public rt::Component {
public:
    AppConst::KitchenType kitchenType = AppConst::KitchenType::Nigiri;
    std::map<int, int> netaAndCount;  // topping or decoration id → pieces; a stable key order
    float sushiHeight = 0;

    static void Describe(rt::Fields<SushiPlateInfo>& f) {
        f.Field("kitchenType", &SushiPlateInfo::kitchenType).Field("sushiHeight", &SushiPlateInfo::sushiHeight);
    }
};

}  // namespace sushi
