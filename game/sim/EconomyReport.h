#pragma once
#include <filesystem>
#include <string>

#include "game/sim/EconomySimulation.h"

namespace sushi {

// What a simulation shows whoever tunes the master tables: "report.md" beside "visits.csv" (one
// row a visit) and "rounds.csv" (one row a round), and the plots "coins_per_round.png",
// "themes.png", "album.png" and "reactions.png".
struct EconomyReport {
    // The report's text alone (the figures of the files).
    static std::string Text(const EconomySimulation::Result& result, uint64_t seed);
    // Writes every file into `dir` (created when missing); false, with a log line, on a failure.
    static bool Write(const EconomySimulation::Result& result, uint64_t seed, const std::filesystem::path& dir);

    static std::string VisitsCsv(const EconomySimulation::Result& result);
    static std::string RoundsCsv(const EconomySimulation::Result& result);
};

}  // namespace sushi
