/*
 * Writes a coin amount as formatted text. The stored balance is read at Start and on each
 * coin-changed event while enabled; a caller can also pass an amount directly.
 */
#include "game/counter/CoinDisplay.h"

#include "game/app/AppConst.h"
#include "game/data/CoinManager.h"
#include "game/events/EventManager.h"

namespace sushi {

void CoinDisplay::Start() { OnCoinChanged(); }

void CoinDisplay::OnEnable() {
    EventManager::Instance()->StartListening(AppConst::EVENT_COIN_CHANGED, this, &CoinDisplay::OnCoinChanged);
}

void CoinDisplay::OnDisable() {
    EventManager::Instance()->StopListening(AppConst::EVENT_COIN_CHANGED, this, &CoinDisplay::OnCoinChanged);
}

void CoinDisplay::OnCoinChanged() { UpdateCoinText(CoinManager::Instance()->Get()); }

// The amount need not be the stored balance: a shower passes its running total, which is ahead of
// what has been saved.
void CoinDisplay::UpdateCoinText(long long amountOfCoins) {
    _shown = CoinManager::PriceFormat(amountOfCoins);
    if (auto* text = coinNumber.get()) text->SetText(_shown);
}

RT_REGISTER_COMPONENT(CoinDisplay);

}  // namespace sushi
