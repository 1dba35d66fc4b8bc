/*
 * Counts finished rounds and adds up their results in one process-wide total, which a reset hook
 * empties. With --rounds 3, FinishOne returns false, false, true, and ReplayDue holds only after
 * the first and second rounds.
 */
#include "game/counter/AutoplayRounds.h"

#include <charconv>
#include <string>

#include "runtime/core/Application.h"

namespace sushi {
namespace {

AutoplayRounds::Totals g_totals;
const bool g_reset = rt::Application::AddResetHook([] { g_totals = {}; });

}  // namespace

int AutoplayRounds::ToPlay() {
    (void)g_reset;
    const std::string v = rt::CommandLine::GetOr("rounds", "1");
    int n = 1;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole text must be a positive number that fits an int; "3x", "0" and "-2" all give 1.
    return ec == std::errc() && p == v.data() + v.size() && n > 0 ? n : 1;
}

bool AutoplayRounds::FinishOne(int customers, const std::map<AppConst::CharacterReaction, int>& reactions) {
    ++g_totals.rounds;
    g_totals.customers += customers;
    for (const auto& [reaction, count] : reactions) g_totals.reactions[reaction] += count;
    return g_totals.rounds >= ToPlay();
}

bool AutoplayRounds::ReplayDue() { return g_totals.rounds > 0 && g_totals.rounds < ToPlay(); }

const AutoplayRounds::Totals& AutoplayRounds::totals() { return g_totals; }

}  // namespace sushi
