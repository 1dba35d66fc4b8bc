#include <cstdlib>

#include "runtime/content/ContentPaths.h"
#include "tests/game/playthrough/PlayThroughFixture.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/World.h"

namespace sushi::playthrough {
namespace {

// A play-through killed again and again, as a phone's system kills a game in the background:
// each launch goes on from what the last one left on disk, and is killed at a point drawn from
// a seeded list (a frame's end, or either side of a durable write: a prefs commit, a photo, an
// archive), during the first download, a kitchen, a coin shower, a purchase or a photo save.
// Shards keep each test short; scripts/kill-soak runs many more points.
// Under the sanitizers a launch costs five times as much: a few shards keep the restarts under
// them, and the optimised pass makes the 200 kills.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kShards = 5;
#else
constexpr int kShards = 50;
#endif
constexpr int kKillsPerShard = 4;
// No launch of a few thousand frames earns anything near a theme's price: a rise in worth this
// large would be a theme given away.
constexpr int kCheapestTheme = 500;

uint64_t Next(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Between(uint64_t& state, int lo, int hi) { return lo + static_cast<int>(Next(state) % static_cast<uint64_t>(hi - lo + 1)); }

struct Launch {
    uint64_t seed;
    std::string killAt;    // "frame:N" / "write:K"
    std::string fallback;  // "frame:N", for a launch that never reaches its write
};
// Frame kills fall before this; a launch armed at a write it never reaches stops here.
constexpr int kLaunchFrames = 9000;

// The shard's launches: the first is the first launch (its kill mostly in the download).
std::vector<Launch> LaunchesOf(uint64_t shard) {
    uint64_t s = 0x6b696c6c00ull + shard;
    std::vector<Launch> out;
    for (int i = 0; i < kKillsPerShard; ++i) {
        const uint64_t seed = static_cast<uint64_t>(Between(s, 1, 60));
        const int kind = Between(s, 0, 9);
        std::string at;
        if (i == 0 && kind < 6)
            at = kind < 3 ? "frame:" + std::to_string(Between(s, 2, 500)) : "write:" + std::to_string(Between(s, 1, 28));
        else if (kind < 5)
            at = "frame:" + std::to_string(Between(s, 100, 2500));
        else if (kind < 6)
            at = "frame:" + std::to_string(Between(s, 2500, 7000));
        else
            at = "write:" + std::to_string(Between(s, 1, 45));
        out.push_back({seed, at, "frame:" + std::to_string(Between(s, 100, 2500))});
    }
    return out;
}

// scripts/kill-soak moves the shards onto other seeded lists.
uint64_t SoakRound() {
    const char* v = std::getenv("SUSHI_KILL_SOAK_ROUND");
    return v ? std::strtoull(v, nullptr, 10) : 0;
}

class KillShard : public testing::TestWithParam<int> {};

TEST_P(KillShard, AKilledPlayThroughLosesNothingGainsNothingFreeAndReachesTheCounterAgain) {
    const int shard = GetParam();
    rt::testing::World world;
    const fs::path data = world.dataDir() / "player";
    // Half the shards start with savings, so launches buy themes and get killed doing it.
    if (shard % 2) SeedStore(data, 1300);
    rt::testing::TestHttpServer server(rt::ContentPaths::BakedServerDir(), 600);
    ASSERT_TRUE(server.running());
    auto launch = [&](uint64_t seed, const std::vector<std::string>& more) {
        std::vector<std::string> args{"--headless", "--autoplay", "--seed", std::to_string(seed), "--data-dir",
                                      data.string(), "--content-url", server.Url()};
        args.insert(args.end(), more.begin(), more.end());
        return RunGame(args, world.dataDir() / "game.log");
    };

    Storage before = ReadStorage(data);
    // What a launch left on disk, against what the one before it left.
    auto check = [&](const GameRun& run) {
        const Storage after = ReadStorage(data);
        EXPECT_TRUE(after.readable);
        const Progress& b = before.progress;
        const Progress& a = after.progress;
        SCOPED_TRACE(run.killLine + "\n  on disk: " + a.Line());

        // Nothing the player had is gone.
        for (const auto& t : b.themes) EXPECT_TRUE(a.Owns(t)) << "lost the theme " << t;
        for (int id : b.collected) EXPECT_TRUE(a.collected.count(id)) << "lost the entry " << id;
        for (int id : before.photos) EXPECT_TRUE(after.photos.count(id)) << "lost the photo of " << id;
        EXPECT_GE(a.coins, 0);
        // Coins only go into themes at their price; nothing comes for free.
        EXPECT_GE(a.Worth(), b.Worth()) << "coins lost";
        EXPECT_LT(a.Worth() - b.Worth(), kCheapestTheme) << "coins or a theme out of nowhere";
        EXPECT_TRUE(a.Owns(a.current)) << "the current theme is always one the player owns";
        ExpectPhotosOfEveryEntry(after);
        // At a frame's end, and once a write has gone through, the disk says what the game held.
        Progress held;
        const bool committed = run.killLine.find("frame ") != std::string::npos ||
                               run.killLine.find("committed") != std::string::npos;
        if (committed && ParseProgress(run.killLine, held)) {
            EXPECT_EQ(a.Line(), held.Line());
        }
        before = after;
    };
    const auto tail = [](const std::string& out) { return out.substr(out.size() > 3000 ? out.size() - 3000 : 0); };
    for (const Launch& l : LaunchesOf(static_cast<uint64_t>(shard) + SoakRound() * kShards)) {
        SCOPED_TRACE("--seed " + std::to_string(l.seed) + " --kill-at " + l.killAt + " from " + before.progress.Line());
        // A launch that writes less than its kill point assumed ends there cleanly (and is checked
        // as such); the same seed is then killed at a frame, so every shard makes its kills.
        GameRun run = launch(l.seed, {"--kill-at", l.killAt, "--frames", std::to_string(kLaunchFrames)});
        if (!run.killed && l.killAt.rfind("write:", 0) == 0) {
            ASSERT_EQ(run.code, 0) << tail(run.output);
            check(run);
            run = launch(l.seed, {"--kill-at", l.fallback});
        }
        ASSERT_TRUE(run.killed) << "the kill point was never reached: " << tail(run.output);
        check(run);
        if (HasFatalFailure()) return;
    }

    // The launch after the last kill is not killed: it reaches the counter and a customer orders.
    const GameRun last = launch(1, {"--frames", "1500"});
    ASSERT_EQ(last.code, 0) << tail(last.output);
    EXPECT_NE(last.output.find("tapped ChatBalloon"), std::string::npos) << "the counter was not reached again";
    const Storage end = ReadStorage(data);
    EXPECT_GE(end.progress.Worth(), before.progress.Worth());
    for (const auto& t : before.progress.themes) EXPECT_TRUE(end.progress.Owns(t));
    ExpectPhotosOfEveryEntry(end);
}

INSTANTIATE_TEST_SUITE_P(Seeded, KillShard, testing::Range(0, kShards));

}  // namespace
}  // namespace sushi::playthrough
