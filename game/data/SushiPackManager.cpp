/*
 * Tells which packs a kitchen's orders are drawn from and which pack it starts with, and names
 * packs for the log. The order list is read from the pack table on each call, while the starting
 * packs are fixed in code.
 */
#include "game/data/SushiPackManager.h"

#include "game/data/ScriptableAssetManager.h"
#include "runtime/core/Fields.h"

// Must be kept in step with the enum in the header by hand.
RT_ENUM_NAMES(sushi::SushiPack,
              {{"StandardSushi", 1}, {"JapaneseFoods", 2}, {"JapaneseFishes", 3}, {"MakiMaki", 4}, {"InsectSushi", 5},
               {"DeepSeaFishes", 6}, {"MakiDecoration", 7}, {"LuxuryFoods", 8}, {"JungleFishes", 9},
               {"StinkyFoods", 10}, {"TropicalFishes", 11}, {"TropicalFruits", 12}, {"Snacks", 13},
               {"AncientFishes", 14}, {"Space", 15}, {"StandardGunkan", 16}, {"StandardMaki", 17},
               {"MakiMaki2", 18}, {"Invalid", 9999}});

namespace sushi {

std::string EnumName(SushiPack v) {
    // A value without a listed name prints as its number: 42 gives "42".
    if (const char* n = rt::EnumTraits<SushiPack>::Info().NameOf(static_cast<int>(v))) return n;
    return std::to_string(static_cast<int>(v));
}

std::vector<int> SushiPackManager::GetTargetPacksToOrder(int kitchenId) const {
    std::vector<int> out;
    // A kitchen without rows gives an empty list.
    for (const auto& row : ScriptableAssetManager::Instance()->Pack().FindByKitchenId(kitchenId))
        if (row.id != static_cast<int>(SushiPack::Invalid)) out.push_back(row.id);
    return out;
}

SushiPack SushiPackManager::StartingPack(int kitchenId) {
    // An unknown kitchen yields Invalid, 9999, instead of an error, so callers have to cope with
    // that value.
    switch (kitchenId) {
        case 1: return SushiPack::StandardSushi;
        case 2: return SushiPack::StandardGunkan;
        case 3: return SushiPack::StandardMaki;
        default: return SushiPack::Invalid;
    }
}

}  // namespace sushi
