#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/app/Autoplay.h"
#include "tests/game/menus/MenuFixture.h"

namespace sushi::testing {
namespace {

// Headless with --autoplay, a fresh launch goes from the splash through the download and the
// title to the counter with nobody at the keyboard.
TEST(Autoplay, PressesStartAndReachesTheCounter) {
    rt::CommandLine::Set("autoplay", "");
    rt::testing::World world;
    world.Boot();
    auto& bot = world.engine().Service<Autoplay>();
    // A short real pause a frame: the content arrives on download threads in real time.
    bool reached = false;
    for (int i = 0; i < 60 * 60 && !reached; ++i) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        reached = Current() == ST::CounterScene;
    }
    ASSERT_TRUE(reached);
    EXPECT_GE(bot.taps(), 1);
    EXPECT_EQ(bot.lastTapped(), "Button");
}

}  // namespace
}  // namespace sushi::testing
