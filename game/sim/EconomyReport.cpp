/*
 * Turns one simulation result into a report folder: a Markdown text, two CSV tables and four PNG
 * charts. Write makes the folder first, then the files in turn, and the first failure keeps the
 * remaining ones from being written. Text, VisitsCsv and RoundsCsv only build strings from the
 * result. The text and the charts share the helpers for coins and reaction counts, so both show
 * the same figures.
 */
#include "game/sim/EconomyReport.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "game/sim/Chart.h"
#include "runtime/core/Log.h"
#include "runtime/platform/DataDirectory.h"

namespace sushi {
namespace {

using Result = EconomySimulation::Result;
using Reaction = AppConst::CharacterReaction;
using Kitchen = AppConst::KitchenType;

constexpr Kitchen kKitchens[] = {Kitchen::Nigiri, Kitchen::Gunkan, Kitchen::Maki};
constexpr Reaction kPostReactions[] = {Reaction::Awesome, Reaction::Yummy, Reaction::Hot, Reaction::Blackout, Reaction::BlackoutByHot};
constexpr Reaction kFirstLooks[] = {Reaction::Nothing, Reaction::Surprised, Reaction::Smelly, Reaction::StrongSmelly};

// Ids come out in ascending order, as the map keeps them, in the notation of the plate table:
// "1004x2;1101x1", or "none" for an empty plate.
std::string Pieces(const std::map<int, int>& pieces) {
    std::string out;
    for (const auto& [id, n] : pieces) out += (out.empty() ? "" : ";") + fmt::format("{}x{}", id, n);
    return out.empty() ? "none" : out;
}

// The value below which `share` of the sorted values lie (nearest rank).
double Quantile(const std::vector<int>& sorted, double share) {
    if (sorted.empty()) return 0;
    // With 10 values and a share of 0.25 the rank is ceil(2.5) = 3, which is index 2. A share of 0
    // gives rank 0 and is held at the smallest value.
    const size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

// Sorted ascending because Quantile picks by position and both Text and CoinsChart read the last
// element as the maximum.
std::vector<int> CoinsPerRound(const Result& r) {
    std::vector<int> coins;
    for (const auto& round : r.rounds) coins.push_back(round.coins);
    std::sort(coins.begin(), coins.end());
    return coins;
}

// Counts of `reactions` per kitchen, pre (first looks) or post.
std::map<Kitchen, std::map<Reaction, int>> ReactionCounts(const Result& r, bool post) {
    // Only kitchens and reactions that occurred get an entry, so readers have to look one up
    // before they use it.
    std::map<Kitchen, std::map<Reaction, int>> counts;
    for (const auto& v : r.visits) ++counts[v.kitchen][post ? v.pro : v.pre];
    return counts;
}

std::string RoundCell(const std::map<ThemeManager::ThemeType, int>& rounds, ThemeManager::ThemeType t) {
    auto it = rounds.find(t);
    return it == rounds.end() ? std::string("never") : std::to_string(it->second);
}

std::string ReactionTable(const Result& r, bool post) {
    const auto counts = ReactionCounts(r, post);
    std::string out = "| kitchen |";
    std::string rule = "|---|";
    const auto& kinds = post ? std::vector<Reaction>(std::begin(kPostReactions), std::end(kPostReactions))
                             : std::vector<Reaction>(std::begin(kFirstLooks), std::end(kFirstLooks));
    // Each column adds its heading and its rule cell together, which keeps the two rows equally
    // long, as a Markdown table needs.
    for (Reaction k : kinds) out += " " + EnumName(k) + " |", rule += "---:|";
    out += " visits |\n" + rule + "---:|\n";
    for (Kitchen kitchen : kKitchens) {
        auto it = counts.find(kitchen);
        // The total takes in every reaction of the kitchen, also one without a column, so the
        // shares in a row may add up to less than 100%.
        int total = 0;
        if (it != counts.end())
            for (const auto& [k, n] : it->second) total += n;
        out += "| " + EnumName(kitchen) + " |";
        for (Reaction k : kinds) {
            const int n = it == counts.end() || !it->second.count(k) ? 0 : it->second.at(k);
            out += total ? fmt::format(" {} ({:.1f}%) |", n, 100.0 * n / total) : std::string(" 0 |");
        }
        out += fmt::format(" {} |\n", total);
    }
    return out;
}

// A round bin width giving at most about fifteen bins up to `top`.
int HistogramBin(int top) {
    // The whole-number division gives the index of the last bin: for a top of 320 it is 32 at
    // width 10, 16 at 20 and 12 at 25, so 25 is taken and 13 bins are drawn. From 75000 up the
    // width is 10000, whatever the count.
    for (int bin : {10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 5000})
        if (top / bin < 15) return bin;
    return 10000;
}

Chart CoinsChart(const Result& r) {
    const auto coins = CoinsPerRound(r);
    const int top = coins.empty() ? 0 : coins.back();
    const int bin = HistogramBin(top);
    std::vector<std::string> labels;
    std::vector<double> counts;
    // Running up to and including `top` puts the largest value in a bin and still leaves one bin
    // when there are no rounds.
    for (int from = 0; from <= top; from += bin) {
        labels.push_back(fmt::format("{}-{}", from, from + bin - 1));
        counts.push_back(static_cast<double>(std::count_if(coins.begin(), coins.end(), [&](int c) { return c >= from && c < from + bin; })));
    }
    Chart chart(900, 420, fmt::format("Coins earned per round ({} rounds)", r.rounds.size()));
    chart.Bars(labels, {{"rounds", Chart::kPalette[0], counts}}, "rounds");
    return chart;
}

}  // namespace

std::string EconomyReport::VisitsCsv(const Result& r) {
    // No cell is quoted; the pieces are joined by ';' so that they stay in one column.
    std::string out = "round,customer,character,order,kitchen,pieces,height,first_look,reaction,coins,collected,balance\n";
    for (const auto& v : r.visits)
        out += fmt::format("{},{},{},{},{},{},{:.2f},{},{},{},{},{}\n", v.round, v.customer, EnumName(v.character), v.order, EnumName(v.kitchen),
                           Pieces(v.pieces), v.height, EnumName(v.pre), EnumName(v.pro), v.coins, v.collected, v.balance);
    return out;
}

std::string EconomyReport::RoundsCsv(const Result& r) {
    std::string out = "round,coins,balance,album_collected,album_total,themes_bought\n";
    for (const auto& round : r.rounds) {
        // Several themes bought in one round share the cell, joined by ';'; a round without a
        // purchase leaves it empty.
        std::string bought;
        for (auto t : round.bought) bought += (bought.empty() ? "" : ";") + std::string(ThemeManager::ThemeName(t));
        out += fmt::format("{},{},{},{},{},{}\n", round.round, round.coins, round.balance, round.albumCollected, r.albumTotal, bought);
    }
    return out;
}

std::string EconomyReport::Text(const Result& r, uint64_t seed) {
    const auto coins = CoinsPerRound(r);
    double mean = 0;
    for (int c : coins) mean += c;
    mean = coins.empty() ? 0 : mean / static_cast<double>(coins.size());
    std::string out = fmt::format("# Economy simulation: {} rounds, seed {}\n\n", r.rounds.size(), seed);
    out += fmt::format("{} visits; plates drawn from the bot's recorded plates (tables/BotPlates.csv).\n\n", r.visits.size());
    out += "## Coins per round\n\n| min | p10 | p25 | median | mean | p75 | p90 | max |\n|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    out += fmt::format("| {} | {} | {} | {} | {:.1f} | {} | {} | {} |\n\n", Quantile(coins, 0), Quantile(coins, 0.1), Quantile(coins, 0.25),
                       Quantile(coins, 0.5), mean, Quantile(coins, 0.75), Quantile(coins, 0.9), coins.empty() ? 0 : coins.back());
    out += "Plot: coins_per_round.png\n\n## Rounds until each theme can be bought\n\n";
    out += "'bought': the round the bot bought it, spending as it goes (first affordable theme in the shop's order); "
           "'saving': the first round after which the coins earned so far pay for it alone.\n\n";
    out += "| theme | price | bought | saving |\n|---|---:|---:|---:|\n";
    for (const auto& [theme, price] : r.prices)
        out += fmt::format("| {} | {} | {} | {} |\n", ThemeManager::ThemeName(theme), price, RoundCell(r.boughtInRound, theme),
                           RoundCell(r.affordableBySavingInRound, theme));
    out += "\nPlot: themes.png\n\n## Album completion by round\n\n| round | collected | of | share |\n|---:|---:|---:|---:|\n";
    std::vector<size_t> marks;
    for (size_t at : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000})
        if (at <= r.rounds.size()) marks.push_back(at);
    // The last round gets a row of its own unless it is a mark already: 300 rounds give 1, 2, 5
    // and on to 200 and then 300, while 200 rounds end at 200.
    if (!r.rounds.empty() && (marks.empty() || marks.back() != r.rounds.size())) marks.push_back(r.rounds.size());
    for (size_t at : marks) {
        const auto& round = r.rounds[at - 1];
        out += fmt::format("| {} | {} | {} | {:.1f}% |\n", at, round.albumCollected, r.albumTotal,
                           r.albumTotal ? 100.0 * round.albumCollected / r.albumTotal : 0.0);
    }
    out += "\nPlot: album.png\n\n## Reactions by kind and kitchen\n\nAfter eating:\n\n" + ReactionTable(r, true);
    out += "\nFirst looks:\n\n" + ReactionTable(r, false) + "\nPlot: reactions.png\n";
    return out;
}

bool EconomyReport::Write(const Result& r, uint64_t seed, const std::filesystem::path& dir) {
    std::error_code ec;
    // With `ec` passed in, a failure is returned here and not thrown; a folder that already exists
    // is no failure.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        rt::Log::Error("--simulate: cannot make the report folder '{}': {}", dir.string(), ec.message());
        return false;
    }
    // The chain stops at the first failure. Files written before it stay in the folder.
    bool ok = rt::WriteFileAtomic(dir / "report.md", Text(r, seed)) && rt::WriteFileAtomic(dir / "visits.csv", VisitsCsv(r)) &&
              rt::WriteFileAtomic(dir / "rounds.csv", RoundsCsv(r));

    ok = ok && CoinsChart(r).Write((dir / "coins_per_round.png").string());

    std::vector<std::string> names;
    std::vector<double> bought, saving;
    // A theme drawn this way looks the same as one reached in the very last round; the table in
    // report.md tells them apart.
    const double never = static_cast<double>(r.rounds.size());
    for (const auto& [theme, price] : r.prices) {
        names.push_back(fmt::format("{} ({})", ThemeManager::ThemeName(theme), price));
        auto b = r.boughtInRound.find(theme);
        auto s = r.affordableBySavingInRound.find(theme);
        bought.push_back(b == r.boughtInRound.end() ? never : b->second);
        saving.push_back(s == r.affordableBySavingInRound.end() ? never : s->second);
    }
    Chart themes(1000, 420, "Round in which each theme can be bought (never: drawn at the last round)");
    themes.Bars(names, {{"bought by the bot, spending as it goes", Chart::kPalette[0], bought},
                        {"earned by saving alone", Chart::kPalette[1], saving}},
                "round");
    ok = ok && themes.Write((dir / "themes.png").string());

    std::vector<double> xs, collected;
    for (const auto& round : r.rounds) {
        xs.push_back(round.round);
        collected.push_back(r.albumTotal ? 100.0 * round.albumCollected / r.albumTotal : 0.0);
    }
    Chart album(900, 420, "Album completion by round");
    // The fixed top of 100 keeps the scale of a full album, so 30% collected is drawn at 30% of
    // the height and not stretched to the top.
    album.Lines(xs, {{"collected", Chart::kPalette[2], collected}}, "round", "% of the album", 100);
    ok = ok && album.Write((dir / "album.png").string());

    const auto counts = ReactionCounts(r, true);
    std::vector<std::string> kinds;
    for (Reaction k : kPostReactions) kinds.push_back(EnumName(k));
    std::vector<Chart::Series> series;
    for (size_t i = 0; i < std::size(kKitchens); ++i) {
        // The kitchen's index also picks its colour, so the list may not outgrow the six entries
        // of the palette.
        Chart::Series s{EnumName(kKitchens[i]), Chart::kPalette[i], {}};
        auto it = counts.find(kKitchens[i]);
        int total = 0;
        if (it != counts.end())
            for (const auto& [k, n] : it->second) total += n;
        // Values follow the order of `kinds`, since a chart matches them to categories by
        // position. `total` is tested first: it is 0 when `it` is the end, which must not be
        // dereferenced.
        for (Reaction k : kPostReactions)
            s.values.push_back(total && it->second.count(k) ? 100.0 * it->second.at(k) / total : 0.0);
        series.push_back(std::move(s));
    }
    Chart reactions(900, 420, "Reactions after eating, by kitchen");
    reactions.Bars(kinds, std::move(series), "% of the kitchen's visits");
    ok = ok && reactions.Write((dir / "reactions.png").string());
    if (!ok) rt::Log::Error("--simulate: the report in '{}' could not be written whole", dir.string());
    return ok;
}

}  // namespace sushi
