#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/AppConst.h"
#include "runtime/core/Random.h"

namespace sushi {

// Plates the bot really made in seeded rounds with the kitchens' physics (written by
// tools/sim/bot_plates.py from the bot's "autoplay: plate" lines), from which the economy
// simulator draws the plate of each visit instead of cooking it.
//
// A simulated plate for an order is one recorded plate, drawn uniformly among those made for
// an order of the same kitchen in the same kind of round (the first round orders from the
// starting packs only). A recorded plate that held its own order has that topping replaced by
// the new order, the count kept; any other recorded plate is served as it was. So the share
// of right plates, the piece counts, the extras and the heights follow the bot's kitchens.
class BotPlateLibrary {
public:
    struct Plate {
        bool firstRound = true;
        int order = 0;
        AppConst::KitchenType kitchen = AppConst::KitchenType::Nigiri;
        std::map<int, int> pieces;
        float height = 0;
        bool HoldsOrder() const { return pieces.count(order) > 0; }
    };

    // The CSV: "round,order,kitchen,pieces,height" with round "first" or "later" and pieces as
    // "ID x COUNT" joined by ';' ("1004x2;1101x1"). Lines starting with '#' are notes. Null,
    // with the line and reason in `error`, for anything else.
    static std::optional<BotPlateLibrary> Parse(std::string_view csv, std::string* error);
    // The built-in "tables/BotPlates.csv".
    static std::optional<BotPlateLibrary> LoadBuiltIn(std::string* error);

    // The plate the bot would make for `order`; none when no plate of that kitchen is known.
    std::optional<Plate> Draw(int order, bool firstRound, rt::RandomStream& random) const;

    const std::vector<Plate>& plates() const { return _plates; }

private:
    std::vector<Plate> _plates;
    // By order kitchen and round kind: indices into _plates.
    std::map<std::pair<int, bool>, std::vector<size_t>> _buckets;
};

}  // namespace sushi
