#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/util/StateHashLog.h"
#include "runtime/core/Application.h"
#include "tests/game/app/GameProcess.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

namespace fs = std::filesystem;

using testing::ReadAll;
using testing::RunGame;

struct GameRun {
    std::string hashes, output;
};

// One seeded headless run from a fresh data directory: the start-up download, the counter,
// the first order and the nigiri kitchen.
GameRun PlaySeeded(const fs::path& dir, const std::string& seed) {
    fs::create_directories(dir / "data");
    const int code = RunGame({"--headless", "--autoplay", "--seed", seed, "--frames", "2400", "--data-dir", (dir / "data").string(),
                              "--state-hash-log", (dir / "hashes.txt").string(), "--state-hash-every", "30"},
                             dir / "game.log");
    EXPECT_EQ(code, 0) << ReadAll(dir / "game.log");
    return {ReadAll(dir / "hashes.txt"), ReadAll(dir / "game.log")};
}

TEST(StateHashLog, TwoRunsWithOneSeedWriteTheSameRecordAndAnotherSeedDoesNot) {
    rt::testing::World world;  // only for its fresh folder
    const fs::path dir = world.dataDir();
    const GameRun a = PlaySeeded(dir / "a", "7");
    const GameRun b = PlaySeeded(dir / "b", "7");
    const GameRun other = PlaySeeded(dir / "c", "8");

    // A line every 30 frames: 80 of them.
    std::vector<std::string> lines;
    std::istringstream in(a.hashes);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 80u) << a.hashes;
    EXPECT_EQ(lines.front().rfind("frame 30 state ", 0), 0u) << lines.front();
    EXPECT_NE(lines.back().find("random "), std::string::npos);
    EXPECT_NE(lines.back().find("game="), std::string::npos) << "the rules drew numbers by now";
    // The bot has played by then: the record covers the download, the counter and a kitchen.
    EXPECT_NE(a.output.find("autoplay: frame"), std::string::npos) << a.output;

    EXPECT_EQ(a.hashes, b.hashes);
    EXPECT_NE(a.hashes, other.hashes);
}

TEST(StateHashLog, RefusesBadOptions) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::string>> options;
        bool ok;
        bool open;
    };
    rt::testing::World world;
    const std::string file = (world.dataDir() / "h.txt").string();
    const Case cases[] = {
        {"nothing asked", {}, true, false},
        {"a file, every 60 frames", {{"state-hash-log", file}}, true, true},
        {"every 5 frames", {{"state-hash-log", file}, {"state-hash-every", "5"}}, true, true},
        {"every 0 frames", {{"state-hash-log", file}, {"state-hash-every", "0"}}, false, false},
        {"every few frames", {{"state-hash-log", file}, {"state-hash-every", "few"}}, false, false},
        {"no file name", {{"state-hash-log", ""}}, false, false},
        {"a folder that is not there", {{"state-hash-log", (world.dataDir() / "none" / "h.txt").string()}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::CommandLine::Clear();
        for (const auto& [k, v] : c.options) rt::CommandLine::Set(k, v);
        StateHashLog log;
        EXPECT_EQ(log.OpenFromCommandLine(), c.ok);
        EXPECT_EQ(log.isOpen(), c.open);
    }
}

}  // namespace
}  // namespace sushi
