#include "game/data/OrderLogicHandler.h"

#include <map>

#include "game/app/AppConst.h"
#include "game/data/ScriptableAssetManager.h"
#include "game/data/SushiConfig.h"
#include "game/data/SushiPackManager.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/platform/FrontCamera.h"
#include "runtime/platform/PlayerPrefs.h"

namespace sushi {

int OrderLogicHandler::DetermineOrder() {
    const auto& neta = ScriptableAssetManager::Instance()->Neta();
    int kitchenId = rt::Random::Range(1, 4);

    // What the player cannot make is never ordered: wasabi, a photo without a camera, and rows
    // that carry no order price.
    std::map<int, int> excluded{{static_cast<int>(SushiConfig::NigiriNetaType::Wasabi), 0},
                                {static_cast<int>(SushiConfig::GunkanNetaType::Wasabi), 0}};
    if (!rt::FrontCamera::HasCamera()) {
        excluded[static_cast<int>(SushiConfig::GunkanNetaType::Photo)] = 0;
        excluded[static_cast<int>(SushiConfig::MakiNetaType::Photo)] = 0;
    }

    const auto kitchen = static_cast<AppConst::KitchenType>(kitchenId);
    std::vector<NetaData> candidates;
    if (rt::PlayerPrefs::GetInt(AppConst::PREFS_CUSTOMER_FIRST_ROUND_END, 0) != 1) {
        // The first round draws from the whole starting pack: the content keeps rows that must
        // never be ordered out of those packs.
        SushiPack start = SushiPackManager::StartingPack(kitchenId);
        rt::Log::Debug("kitchenId decided: {} {}", EnumName(kitchen), EnumName(start));
        candidates = neta.FindByPackId(static_cast<int>(start));
    } else {
        rt::Log::Debug("kitchenId decided: {}", EnumName(kitchen));
        candidates = neta.FindOrderNetaByPackIds(SushiPackManager::Instance()->GetTargetPacksToOrder(kitchenId), &excluded);
    }
    if (candidates.empty()) {
        rt::Log::Warning("OrderLogicHandler.DetermineOrder: nothing to order in kitchen {}", kitchenId);
        return 0;
    }
    const auto& pick = candidates[static_cast<size_t>(rt::Random::Range(0, static_cast<int>(candidates.size())))];
    rt::Log::Debug("DetermineOrder {}:{} ", pick.id, pick.name);
    return pick.id;
}

}  // namespace sushi
