#pragma once
#include <map>

#include "game/app/AppConst.h"

namespace sushi {

// What a finished plate carries: the kitchen, the pieces by topping id, and its height.
struct SushiPlateInfo {
    AppConst::KitchenType kitchenType = AppConst::KitchenType::Nigiri;
    std::map<int, int> netaAndCount;  // topping or decoration id → pieces; a stable key order
    float sushiHeight = 0;
};

}  // namespace sushi
