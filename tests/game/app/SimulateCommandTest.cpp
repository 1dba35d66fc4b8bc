/*
 * Runs the game's `--simulate` command as a child process and judges it by its exit code, its log
 * and the files it leaves. One test checks a complete report and then repeats the seed to compare
 * results; the other checks that bad round counts are refused before anything is written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/render/ImageConversion.h"
#include "tests/game/app/GameProcess.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

namespace fs = std::filesystem;

using testing::ReadAll;
using testing::RunGame;

TEST(SimulateCommand, WritesTheReportItsTablesAndPlotsAndLeavesThePlayersDataAlone) {
    rt::testing::World world;  // only for its fresh folder
    const fs::path dir = world.dataDir(), report = dir / "report", data = dir / "data";
    fs::create_directories(data);
    ASSERT_EQ(RunGame({"--simulate", "40", "--seed", "2", "--report-dir", report.string(), "--data-dir", data.string()}, dir / "log"), 0)
        << ReadAll(dir / "log");
    const std::string log = ReadAll(dir / "log");
    // Six visits a round: 40 rounds make 240.
    EXPECT_NE(log.find("simulate: 40 rounds, 240 visits"), std::string::npos) << log;

    const std::string text = ReadAll(report / "report.md");
    for (const char* part : {"# Economy simulation: 40 rounds, seed 2", "## Coins per round", "## Rounds until each theme can be bought",
                             "| Sushi | 500 |", "## Album completion by round", "| 40 |", "## Reactions by kind and kitchen", "| Gunkan |"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    const std::string rounds = ReadAll(report / "rounds.csv"), visits = ReadAll(report / "visits.csv");
    // Each table has one line more than its rows, as a heading adds: 41 for 40 rounds, 241 for 240
    // visits.
    EXPECT_EQ(std::count(rounds.begin(), rounds.end(), '\n'), 41);
    EXPECT_EQ(std::count(visits.begin(), visits.end(), '\n'), 241);
    for (const char* png : {"coins_per_round.png", "themes.png", "album.png", "reactions.png"}) {
        const std::string bytes = ReadAll(report / png);
        rt::ImageConversion::Info info;
        ASSERT_TRUE(rt::ImageConversion::ReadPNGInfo(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), info)) << png;
        EXPECT_GE(info.width, 900) << png;
    }
    // The folder was created empty above and handed to the run, so any file in it would have come
    // from the simulation.
    EXPECT_TRUE(fs::is_empty(data)) << "the simulated player keeps its coins elsewhere";

    // The same seed again: the same economy.
    ASSERT_EQ(RunGame({"--simulate", "40", "--seed", "2", "--report-dir", (dir / "again").string()}, dir / "log2"), 0);
    EXPECT_EQ(ReadAll(dir / "again" / "visits.csv"), visits);
}

TEST(SimulateCommand, RefusesANumberOfRoundsItCannotPlay) {
    rt::testing::World world;
    // Zero, a negative number, a word, one past the upper limit and an empty argument.
    for (const char* n : {"0", "-3", "ten", "1000001", ""}) {
        const fs::path log = world.dataDir() / "log";
        std::error_code ec;
        // Removing the old log means the message found below was written by this pass, not an
        // earlier one.
        fs::remove(log, ec);
        EXPECT_EQ(RunGame({"--simulate", n, "--report-dir", (world.dataDir() / "r").string()}, log), 2) << n;
        EXPECT_NE(ReadAll(log).find("--simulate needs a number of rounds from 1 to 1000000"), std::string::npos) << n << ReadAll(log);
    }
    // The passes share this report folder, so its absence shows that none of them got as far as
    // creating it.
    EXPECT_FALSE(fs::exists(world.dataDir() / "r"));
}

}  // namespace
}  // namespace sushi
