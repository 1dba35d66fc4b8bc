#pragma once
#include <functional>
#include <string>

#include "game/app/Singleton.h"

namespace sushi {

// The player's coin balance. It lives in preference storage under "PLOVE6_COIN" and every change
// is saved at once, so a killed game keeps what was earned.
class CoinManager : public Singleton<CoinManager> {
public:
    int Get() const;
    std::string GetStr() const { return PriceFormat(Get()); }
    // Digit grouping by thousands, no decimals: 1234567 → "1,234,567".
    static std::string PriceFormat(long long price);

    // Adds coins (capped at the largest balance) and announces "EVENT_COIN_CHANGED".
    // A negative amount is refused.
    bool Save(int coin);
    // Spends coins. Refused (false, nothing changes) when the balance does not cover it.
    bool Use(int coin);

    // Spends `price` and runs `grant` (which writes what was bought) as one durable step:
    // both land in storage together, or neither does.
    bool Purchase(int price, const std::function<void()>& grant);

    // What Use and Purchase took since the run began: a round's earnings leave spending out.
    long long spent() const { return _spent; }

private:
    long long _spent = 0;
};

}  // namespace sushi
