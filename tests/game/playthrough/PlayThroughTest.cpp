#include "runtime/content/ContentPaths.h"
#include "tests/game/playthrough/PlayThroughFixture.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/World.h"

namespace sushi::playthrough {
namespace {

// A seeded play-through from a fresh data directory: the first launch downloads the content from
// the loopback server, the bot plays a round through the kitchens, the album and (with coins
// saved up) the shop, to the ending, presses replay and orders again.
struct PlayThroughCase {
    const char* name;
    uint64_t seed;
    int startCoins;   // saved before the first launch
    int frames;       // past the replay and the next round's first order
    const char* summary;   // the round's own summary line
    const char* progress;  // what the data directory holds at the end
    const char* scenes;    // every scene visited, in order of the first visit
};

// Chosen again whenever the rounds change: run the failing test and paste the rows it prints
// (the command is in the play-through notes).
const PlayThroughCase kCases[] = {
    {"Seed7", 7, 0, 24902,
     "customers served 6; first looks: Nothing 5, Surprised 1; reactions: Awesome 6; coins earned 175 (balance 175); plates: Nigiri 2, Gunkan 2, Maki 2",
     "coins 175; themes Default; current Default; collected 5,6,38,43",
     "SplashScene,StartScene,CounterScene,MakiKitchenScene,CompleteScene,NigiriAquariumScene,NigiriKitchenScene,NigiriKappaCutScene,CollectionsScene,GunkanKitchenScene"},
    {"Seed7Saved490", 7, 490, 25265,
     "customers served 6; first looks: Nothing 5, Surprised 1; reactions: Awesome 6; coins earned 175 (balance 165); plates: Nigiri 2, Gunkan 2, Maki 2",
     "coins 165; themes Default,Sushi; current Sushi; collected 5,6,38,43",
     "SplashScene,StartScene,CounterScene,MakiKitchenScene,CompleteScene,ThemeShopScene,ConfirmDialog,NigiriAquariumScene,NigiriKitchenScene,NigiriKappaCutScene,CollectionsScene,GunkanKitchenScene"},
};

// Its name in test names and messages, not its bytes.
void PrintTo(const PlayThroughCase& c, std::ostream* os) { *os << c.name; }

std::string Between(const std::string& text, const std::string& from, char to = '\n') {
    const auto at = text.find(from);
    if (at == std::string::npos) return {};
    const auto start = at + from.size();
    return text.substr(start, text.find(to, start) - start);
}

// The frame of the bot's last tap on `what`; -1 when it never tapped it.
int64_t LastFrameOf(const std::string& output, const std::string& what) {
    int64_t frame = -1;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        long long f = 0;
        char tapped[32] = {};
        char who[128] = {};
        if (std::sscanf(line.c_str(), "autoplay: frame %lld: %31s %127s", &f, tapped, who) == 3 &&
            std::string(tapped) == "tapped" && std::string(who) == what)
            frame = f;
    }
    return frame;
}

class PlayThrough : public testing::TestWithParam<PlayThroughCase> {};

TEST_P(PlayThrough, PlaysEveryKitchenToTheEndingAndAReplayWithItsOwnOutcome) {
    const PlayThroughCase& c = GetParam();
    rt::testing::World world;  // only for its fresh folder
    const fs::path data = world.dataDir() / "player";
    if (c.startCoins > 0) SeedStore(data, c.startCoins);
    rt::testing::TestHttpServer server(rt::ContentPaths::BakedServerDir(), 300);
    ASSERT_TRUE(server.running());

    const GameRun run = RunGame({"--headless", "--autoplay", "--seed", std::to_string(c.seed), "--rounds", "2", "--frames",
                                 std::to_string(c.frames), "--data-dir", data.string(), "--content-url", server.Url()},
                                world.dataDir() / "game.log");
    ASSERT_EQ(run.code, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    const Storage disk = ReadStorage(data);
    ASSERT_TRUE(disk.readable);

    const std::string summary = Between(run.output, "Round summary: ");
    const std::string scenes = Between(run.output, "Scenes visited: ");
    const int64_t replay = LastFrameOf(run.output, "Button_Replay");
    const bool orderedAgain = replay > 0 && LastFrameOf(run.output, "ChatBalloon") > replay;
    // The row this run would need, to paste into the table.
    const std::string row = "{\"" + std::string(c.name) + "\", " + std::to_string(c.seed) + ", " +
                            std::to_string(c.startCoins) + ", " + std::to_string(replay > 0 ? replay + 400 : c.frames) +
                            ",\n     \"" + summary + "\",\n     \"" + disk.progress.Line() + "\",\n     \"" + scenes + "\"},";
    SCOPED_TRACE("this run, as a row of the table:\n    " + row);

    EXPECT_EQ(summary, c.summary);
    EXPECT_EQ(disk.progress.Line(), c.progress);
    EXPECT_EQ(scenes, c.scenes);
    EXPECT_TRUE(orderedAgain) << "the bot pressed replay and the next round's first customer ordered";

    // Whatever the table says, a play-through is whole: the content came from the server, every
    // kitchen and the album were visited, the game's view of the progress is what is on disk, and
    // every collected entry has its photo.
    bool askedForArchives = false;
    for (const auto& r : server.Requests()) askedForArchives |= r.path.find("/Linux/") != std::string::npos;
    EXPECT_TRUE(askedForArchives);
    for (const char* scene : {"NigiriKitchenScene", "GunkanKitchenScene", "MakiKitchenScene", "CollectionsScene"})
        EXPECT_NE(scenes.find(scene), std::string::npos) << scene;
    Progress said;
    ASSERT_TRUE(ParseProgress(Between(run.output, "Play-through: "), said)) << run.output;
    EXPECT_EQ(said.Line(), disk.progress.Line());
    ExpectPhotosOfEveryEntry(disk);
    EXPECT_TRUE(disk.progress.Owns(disk.progress.current));
}

INSTANTIATE_TEST_SUITE_P(Seeded, PlayThrough, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PlayThroughCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sushi::playthrough
