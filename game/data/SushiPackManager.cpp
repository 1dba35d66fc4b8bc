#include "game/data/SushiPackManager.h"

#include "game/data/ScriptableAssetManager.h"

namespace sushi {

std::vector<int> SushiPackManager::GetTargetPacksToOrder(int kitchenId) const {
    std::vector<int> out;
    for (const auto& row : ScriptableAssetManager::Instance()->Pack().FindByKitchenId(kitchenId))
        if (row.id != static_cast<int>(SushiPack::Invalid)) out.push_back(row.id);
    return out;
}

SushiPack SushiPackManager::StartingPack(int kitchenId) {
    switch (kitchenId) {
        case 1: return SushiPack::StandardSushi;
        case 2: return SushiPack::StandardGunkan;
        case 3: return SushiPack::StandardMaki;
        default: return SushiPack::Invalid;
    }
}

}  // namespace sushi
