/*
 * Reads and changes the coin balance, which is fetched from preferences each time and not cached
 * here. An accepted change sets the new value, saves the preferences and then triggers the coin
 * event; a refused one returns false before anything is written. After an accepted change the
 * result tells whether the save succeeded, and the event goes out either way.
 */
#include "game/data/CoinManager.h"

#include <climits>
#include <functional>

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/util/Utils.h"
#include "runtime/core/Log.h"
#include "runtime/platform/PlayerPrefs.h"

namespace sushi {

int CoinManager::Get() const { return rt::PlayerPrefs::GetInt(AppConst::PREFS_KEY_COIN, 0); }

std::string CoinManager::PriceFormat(long long price) { return Utils::GroupDigits(std::to_string(price)); }

bool CoinManager::Save(int coin) {
    if (coin < 0) {
        rt::Log::Warning("CoinManager.Save: refused a negative amount {}", coin);
        return false;
    }
    int before = Get();
    // Summed in 64 bits because an int could overflow: 2147483000 + 1000 gives 2147484000, which
    // is then capped at 2147483647.
    long long sum = static_cast<long long>(before) + coin;
    int after = sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
    rt::Log::Debug("Save Coin Before : {}", before);
    rt::PlayerPrefs::SetInt(AppConst::PREFS_KEY_COIN, after);
    bool saved = rt::PlayerPrefs::Save();
    rt::Log::Debug("Save Coin After : {} (+{})", after, coin);
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_COIN_CHANGED);
    return saved;
}

bool CoinManager::Use(int coin) {
    int before = Get();
    // Spending the whole balance is allowed and leaves 0. A negative amount is refused because
    // subtracting it would add coins.
    if (coin < 0 || coin > before) {
        rt::Log::Warning("CoinManager.Use: cannot spend {} of a balance of {}", coin, before);
        return false;
    }
    int after = before - coin;
    rt::Log::Debug("Save Coin Before : {}", before);
    rt::PlayerPrefs::SetInt(AppConst::PREFS_KEY_COIN, after);
    _spent += coin;
    bool saved = rt::PlayerPrefs::Save();
    rt::Log::Debug("Save Coin After : {} (-{})", after, coin);
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_COIN_CHANGED);
    return saved;
}

bool CoinManager::Purchase(int price, const std::function<void()>& grant) {
    int before = Get();
    if (price < 0 || price > before) {
        rt::Log::Warning("CoinManager.Purchase: a price of {} is more than the balance of {}", price, before);
        return false;
    }
    rt::Log::Debug("Save Coin Before : {}", before);
    // The balance drops before the grant runs, so a grant that calls Get sees what is left after
    // the price.
    rt::PlayerPrefs::SetInt(AppConst::PREFS_KEY_COIN, before - price);
    _spent += price;
    if (grant) grant();
    // One save: the spend and what it bought are written in the same transaction.
    bool saved = rt::PlayerPrefs::Save();
    rt::Log::Debug("Save Coin After : {} (-{})", before - price, price);
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_COIN_CHANGED);
    return saved;
}

}  // namespace sushi
