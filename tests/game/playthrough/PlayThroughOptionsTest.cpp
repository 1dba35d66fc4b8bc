#include <gtest/gtest.h>

#include "app/PlayThrough.h"
#include "game/app/GameOptions.h"
#include "runtime/core/Application.h"
#include "runtime/core/KillPoint.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

// A bad play-through option stops the game before it starts, with a line that says why; a good
// one is taken as written.
TEST(PlayThroughOptions, RefusesWhatItCannotDoAndTakesWhatItCan) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> options;
        bool ok;
        rt::KillPoint::Kind armed;
        int64_t frames;  // the run's length when the options are good (-1: not checked)
    };
    rt::testing::World world;
    const std::string shots = (world.dataDir() / "shots").string();
    const Case cases[] = {
        {"nothing asked", {}, true, rt::KillPoint::Kind::None, -1},
        {"a kill at a frame", {{"kill-at", "frame:120"}}, true, rt::KillPoint::Kind::Frame, -1},
        {"a kill at a write", {{"kill-at", "write:3"}}, true, rt::KillPoint::Kind::Write, -1},
        {"frame 0", {{"kill-at", "frame:0"}}, false, rt::KillPoint::Kind::None, -1},
        {"no number", {{"kill-at", "write:"}}, false, rt::KillPoint::Kind::None, -1},
        {"not a number", {{"kill-at", "frame:soon"}}, false, rt::KillPoint::Kind::None, -1},
        {"no kind", {{"kill-at", "120"}}, false, rt::KillPoint::Kind::None, -1},
        {"another kind", {{"kill-at", "scene:3"}}, false, rt::KillPoint::Kind::None, -1},
        {"pictures without a folder", {{"screenshots", ""}}, false, rt::KillPoint::Kind::None, -1},
        {"pictures into a folder", {{"screenshots", shots}}, true, rt::KillPoint::Kind::None, -1},
        {"three rounds", {{"autoplay", ""}, {"headless", ""}, {"seed", "1"}, {"rounds", "3"}}, true, rt::KillPoint::Kind::None, 3 * 36000},
        {"no rounds", {{"autoplay", ""}, {"headless", ""}, {"seed", "1"}, {"rounds", "0"}}, false, rt::KillPoint::Kind::None, -1},
        {"a few rounds", {{"autoplay", ""}, {"headless", ""}, {"seed", "1"}, {"rounds", "few"}}, false, rt::KillPoint::Kind::None, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::CommandLine::Clear();
        rt::KillPoint::Disarm();
        for (const auto& [k, v] : c.options) rt::CommandLine::Set(k, v);
        rt::PlayerOptions options;
        PlayThrough playThrough;
        EXPECT_EQ(ReadGameOptions(options) && playThrough.OpenFromCommandLine(), c.ok);
        EXPECT_EQ(rt::KillPoint::armed(), c.armed);
        if (c.frames >= 0) {
            EXPECT_EQ(options.frames, c.frames);
        }
        // Armed in this process, a kill point would end the test at its next save.
        rt::KillPoint::Disarm();
    }
    rt::CommandLine::Clear();
}

}  // namespace
}  // namespace sushi
