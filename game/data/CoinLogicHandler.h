#pragma once
#include <map>
#include <optional>

#include "game/app/AppConst.h"
#include "game/data/MasterTables.h"

namespace sushi {

// Prices the plate one customer receives. One per customer.
class CoinLogicHandler {
public:
    explicit CoinLogicHandler(AppConst::CharacterType characterId);

    // Prices a plate from its pieces and the customer's two reactions. The topping with the
    // greatest id prices it: at its order price when the customer got its order (`Awesome`),
    // else at its base price. Then hot, blackout, surprise and smell multiply in that order, and
    // the result rounds half to even.
    void Calc(const std::map<int, int>& netaAndCount, AppConst::CharacterReaction reactionPre,
              AppConst::CharacterReaction reactionPro);

    // Takes the priced amount once: adds it to the balance unless the caller saves it later.
    void GetCoin(bool saveLater);
    int GetCointAmount() const { return _calc_coin; }

    // Whole coins from a computed amount, half to even, clamped to what an int holds (NaN: 0).
    static int CoinsFrom(double amount);
    bool IsCoinTaken() const { return _getCoin; }

private:
    std::optional<CharacterData> _character;
    int _calc_coin = 0;
    bool _getCoin = false;
};

}  // namespace sushi
