#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/util/StateHashLog.h"
#include "runtime/core/Application.h"
#include "tests/support/World.h"

extern char** environ;

namespace sushi {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the game headless to the end, its output in `log`; its exit code, or -1.
int RunGame(const std::vector<std::string>& options, const fs::path& log) {
    std::vector<std::string> args{SUSHI_GAME_EXE};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The parent's environment without a display; leaks are the sanitizer tests' business.
    std::vector<std::string> env{"ASAN_OPTIONS=detect_leaks=0"};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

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
