#pragma once
#include <string>
#include <vector>

#include "game/app/Singleton.h"

namespace sushi {

// The content packs; the value is the pack table's id.
enum class SushiPack : int {
    StandardSushi = 1, JapaneseFoods = 2, JapaneseFishes = 3, MakiMaki = 4, InsectSushi = 5,
    DeepSeaFishes = 6, MakiDecoration = 7, LuxuryFoods = 8, JungleFishes = 9, StinkyFoods = 10,
    TropicalFishes = 11, TropicalFruits = 12, Snacks = 13, AncientFishes = 14, Space = 15,
    StandardGunkan = 16, StandardMaki = 17, MakiMaki2 = 18, Invalid = 9999,
};

// The enumerator's name ("StandardGunkan"), for log lines.
std::string EnumName(SushiPack v);

// Which packs customers order from. Every pack is open to the player.
class SushiPackManager : public Singleton<SushiPackManager> {
public:
    // Every pack of the kitchen, in table order, without Invalid.
    std::vector<int> GetTargetPacksToOrder(int kitchenId) const;
    // The pack a kitchen starts with.
    static SushiPack StartingPack(int kitchenId);
};

}  // namespace sushi
