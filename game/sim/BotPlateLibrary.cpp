/*
 * Turns a CSV of recorded plates into a list and answers an order with a random plate from it.
 * Parse checks each row, stores the plate and files its index under the kitchen of its order and
 * the kind of round; LoadBuiltIn feeds it the built-in table. Draw looks up that pair, picks an
 * index and fits a copy of the plate to the order asked for, so the library itself stays
 * unchanged.
 */
#include "game/sim/BotPlateLibrary.h"

#include <cmath>
#include <fmt/format.h>

#include "game/data/ScriptableAssetManager.h"
#include "runtime/core/ParseNumber.h"

namespace sushi {
namespace {


std::vector<std::string_view> Split(std::string_view s, char by) {
    std::vector<std::string_view> out;
    size_t at = 0;
    for (;;) {
        // Empty parts are kept, so empty cells count and a text ending in a newline yields one
        // last empty line. The parts are views into `s` and last only as long as its text.
        const size_t next = s.find(by, at);
        out.push_back(s.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) return out;
        at = next + 1;
    }
}

// The thousands of a topping id: 1004 / 1000 = 1.
int KitchenOf(int id) { return id / 1000; }

}  // namespace

std::optional<BotPlateLibrary> BotPlateLibrary::Parse(std::string_view csv, std::string* error) {
    BotPlateLibrary lib;
    size_t lineNo = 0;
    bool header = false;
    auto fail = [&](const std::string& why) -> std::optional<BotPlateLibrary> {
        if (error) *error = fmt::format("line {}: {}", lineNo, why);
        return std::nullopt;
    };
    for (std::string_view line : Split(csv, '\n')) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (!header) {
            if (line != "round,order,kitchen,pieces,height") return fail("the header is 'round,order,kitchen,pieces,height'");
            header = true;
            continue;
        }
        const auto cells = Split(line, ',');
        if (cells.size() != 5) return fail("five cells a row");
        Plate p;
        if (cells[0] != "first" && cells[0] != "later") return fail("the round is 'first' or 'later'");
        p.firstRound = cells[0] == "first";
        if (!rt::ParseNumber(cells[1], p.order) || KitchenOf(p.order) < 1 || KitchenOf(p.order) > 3) return fail("an order is a topping id of a kitchen");
        int kitchen = 0;
        for (int k = 1; k <= 3; ++k)
            if (cells[2] == EnumName(static_cast<AppConst::KitchenType>(k))) kitchen = k;
        if (!kitchen) return fail(fmt::format("no kitchen '{}'", cells[2]));
        p.kitchen = static_cast<AppConst::KitchenType>(kitchen);
        if (cells[3] != "none")
            for (std::string_view piece : Split(cells[3], ';')) {
                // "1004x2" splits at the 'x' into id 1004 and count 2. An id listed twice is
                // refused, as the second count would overwrite the first.
                const size_t x = piece.find('x');
                int id = 0, count = 0;
                if (x == std::string_view::npos || !rt::ParseNumber(piece.substr(0, x), id) || !rt::ParseNumber(piece.substr(x + 1), count) || id <= 0 ||
                    count <= 0 || count > 10000 || p.pieces.count(id))
                    return fail(fmt::format("'{}' is not ID x COUNT", piece));
                p.pieces[id] = count;
            }
        if (!rt::ParseNumber(cells[4], p.height) || !std::isfinite(p.height)) return fail("the height is a number");
        // The size before the push is the index the plate is about to get, so this line has to
        // come first.
        lib._buckets[{KitchenOf(p.order), p.firstRound}].push_back(lib._plates.size());
        lib._plates.push_back(std::move(p));
    }
    if (lib._plates.empty()) {
        lineNo = 0;
        if (error) *error = "no plates";
        return std::nullopt;
    }
    return lib;
}

std::optional<BotPlateLibrary> BotPlateLibrary::LoadBuiltIn(std::string* error) {
    auto text = ScriptableAssetManager::ReadBuiltInText("tables/BotPlates.csv");
    if (!text) {
        if (error) *error = "the built-in tables/BotPlates.csv is missing";
        return std::nullopt;
    }
    return Parse(*text, error);
}

std::optional<BotPlateLibrary::Plate> BotPlateLibrary::Draw(int order, bool firstRound, rt::RandomStream& random) const {
    const std::vector<size_t>* bucket = nullptr;
    // A kind of round the bot was never seen in borrows the other kind's plates.
    for (bool kind : {firstRound, !firstRound})
        if (auto it = _buckets.find({KitchenOf(order), kind}); !bucket && it != _buckets.end()) bucket = &it->second;
    if (!bucket) return std::nullopt;
    // Range excludes its upper end, so the index stays inside the bucket, which is never empty
    // because Parse makes one only when it adds to it.
    Plate plate = _plates[(*bucket)[static_cast<size_t>(random.Range(0, static_cast<int>(bucket->size())))]];
    if (plate.HoldsOrder() && plate.order != order) {
        // {1004x2, 1101x1} recorded for 1004 and drawn for 1002 becomes {1002x2, 1101x1}. If the
        // new topping is already on the plate, the counts add up.
        const int count = plate.pieces[plate.order];
        plate.pieces.erase(plate.order);
        plate.pieces[order] += count;
    }
    plate.order = order;
    plate.firstRound = firstRound;
    return plate;
}

}  // namespace sushi
