#include <gtest/gtest.h>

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
    rt::Log::SetDebugEnabled(true);
    auto& bot = world.engine().Service<Autoplay>();
    const bool reached = world.RunUntil([] { return Current() == ST::CounterScene; }, 60 * 30);
    for (const auto& l : world.log().Lines())
        if (l.text.find("Transit") != std::string::npos || l.text.find("Loaded") != std::string::npos || l.text.find("ABScene") != std::string::npos)
            printf("%s\n", l.text.c_str());
    ASSERT_TRUE(reached);
    EXPECT_GE(bot.taps(), 1);
    EXPECT_EQ(bot.lastTapped(), "Button");
}

}  // namespace
}  // namespace sushi::testing
