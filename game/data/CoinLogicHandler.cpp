/*
 * Turns a plate and two customer reactions into a whole number of coins and lets that amount be
 * taken once. The constructor copies the customer's row, Calc stores the price, and GetCoin hands
 * it to CoinManager, so Calc has to run before GetCoin. Without a customer row the hot and smell
 * multipliers are skipped.
 */
#include "game/data/CoinLogicHandler.h"

#include <climits>
#include <cmath>

#include "game/data/CoinManager.h"
#include "game/data/ScriptableAssetManager.h"
#include "runtime/core/Log.h"

namespace sushi {

using Reaction = AppConst::CharacterReaction;

int CoinLogicHandler::CoinsFrom(double amount) {
    if (std::isnan(amount)) return 0;
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The range tests must come
    // before the cast, because converting an out-of-range double to int is undefined.
    const double rounded = std::nearbyint(amount);
    if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(rounded);
}

CoinLogicHandler::CoinLogicHandler(AppConst::CharacterType characterId) {
    if (auto* row = ScriptableAssetManager::Instance()->Character().FindById(static_cast<int>(characterId)))
        _character = *row;
}

void CoinLogicHandler::Calc(const std::map<int, int>& netaAndCount, Reaction reactionPre, Reaction reactionPro) {
    rt::Log::Debug("CoinLogicHandler.Calc start");
    _calc_coin = 0;
    const bool awesome = reactionPro == Reaction::Awesome;
    // The topping with the greatest id prices the plate, also an awesome one: rows that can sit
    // beside the order (garnishes, wasabi, decorations) carry prices of their own.
    const int netaId = netaAndCount.empty() ? 0 : netaAndCount.rbegin()->first;
    rt::Log::Debug("netaId is :{}", netaId);

    // If the lookup throws, the row keeps its default values and pricing goes on with them.
    NetaData row;
    try {
        row = ScriptableAssetManager::Instance()->Neta().FindById(netaId);
    } catch (const std::exception& e) {
        rt::Log::Debug("CoinLogicHandler.Calc: netaId={}: {}", netaId, e.what());
    }

    float coin = static_cast<float>(awesome ? row.orderprice : row.baseprice);
    rt::Log::Debug("base price : {}", coin);
    if (row.hotamount > 0 && _character && _character->hot > 0) coin *= _character->hot;
    rt::Log::Debug("hot after: {}", coin);
    // With a starting price of 100 and no hot or smell factor, a blackout gives 80, and a
    // surprised first reaction then makes it 96.
    if (reactionPro == Reaction::Blackout) coin *= 0.8f;
    rt::Log::Debug("blackout after: {}", coin);
    if (reactionPre == Reaction::Surprised) coin *= 1.2f;
    rt::Log::Debug("surprised after: {}", coin);
    if (row.smell > 0 && _character && _character->smell > 0) coin *= _character->smell;
    rt::Log::Debug("smelly after: {}", coin);

    // A new price can be taken again, even if the previous one already was.
    _getCoin = false;
    // Halves go to the even neighbour, computed in double from the float.
    _calc_coin = CoinsFrom(coin);
    rt::Log::Debug("result : {} coin", _calc_coin);
}

void CoinLogicHandler::GetCoin(bool saveLater) {
    if (_getCoin) {
        rt::Log::Debug("already get coin");
        return;
    }
    if (!saveLater) CoinManager::Instance()->Save(_calc_coin);
    // Set also when the caller saves later, who must then bank GetCointAmount itself.
    _getCoin = true;
}

}  // namespace sushi
