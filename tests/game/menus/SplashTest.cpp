/*
 * Launches the game headless and checks the opening clip: it plays to its end or is skipped by a
 * finger, suits the device language, and gives way to the start screen even when there is nothing
 * to play. Device facts and replacement scenes go in before the boot, and the world is then
 * stepped until the current scene changes. Scene requests are counted from the log, which shows
 * repeated requests that the final scene alone would hide.
 */
#include <gtest/gtest.h>

#include "game/content/AssetBundleUpdateManager.h"
#include "game/menus/SplashScene.h"
#include "runtime/platform/DeviceInfo.h"
#include "runtime/render/VideoPlayer.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Image.h"
#include "tests/game/menus/MenuFixture.h"

namespace sushi::testing {
namespace {

// Each matching line adds one, the comparison being a bool. Both callers switch debug logging on
// soon after booting, before the steps that lead to the request.
int Requests(rt::testing::World& world) {
    int n = 0;
    for (const auto& line : world.log().Lines()) n += line.text.find("GoToNextScene: StartScene") != std::string::npos;
    return n;
}

TEST(Splash, PlaysItsClipAndThenOpensTheStartScreen) {
    rt::testing::World world;
    world.Boot();
    rt::Log::SetDebugEnabled(true);
    world.Step(3);
    auto* player = rt::FindObjectsOfType<rt::VideoPlayer>().front();
    ASSERT_TRUE(player->isPlaying());
    const double length = player->clip.get()->length();
    EXPECT_GT(length, 1.0);
    // The budget is the clip's length plus two seconds at 60 frames a second, so a 3 s clip gets
    // 300 frames.
    ASSERT_TRUE(world.RunUntil([] { return Current() == ST::StartScene; }, static_cast<int>(60 * (length + 2))));
    EXPECT_GE(rt::Time::time(), length) << "it was not cut short";
    EXPECT_EQ(Requests(world), 1);
}

TEST(Splash, AJapaneseDevicePlaysTheClipWithTheJapaneseTitle) {
    struct Case { const char* language; bool japaneseClip; };
    for (const Case& c : {Case{"English", false}, Case{"Japanese", true}}) {
        SCOPED_TRACE(c.language);
        rt::DeviceFacts facts = rt::DeviceInfo::Get();
        facts.systemLanguage = c.language;
        // Set before the World exists and reset after the inner block has destroyed it, so one
        // launch sees one language from start to end.
        rt::DeviceInfo::Set(facts);
        {
            rt::testing::World world;
            world.Boot();
            world.Step(2);
            auto* player = rt::FindObjectsOfType<rt::VideoPlayer>().front();
            ASSERT_NE(player->clip.get(), nullptr);
            EXPECT_EQ(player->clip->name().find(".ja.") != std::string::npos, c.japaneseClip) << player->clip->name();
            EXPECT_TRUE(player->isPlaying());
        }
        rt::DeviceInfo::Reset();
    }
}

TEST(Splash, AHeldFingerSkipsItWithOneRequest) {
    rt::testing::World world;
    world.Boot();
    rt::Log::SetDebugEnabled(true);
    world.Step(2);
    rt::Input::FeedPointerDown(0, {300, 300});
    ASSERT_TRUE(world.RunUntil([] { return Current() == ST::StartScene; }, 60));
    rt::Input::FeedPointerUp(0, {300, 300});
    EXPECT_LT(rt::Time::time(), 1.0f);
    EXPECT_EQ(Requests(world), 1) << "every held frame asked before the latch";
}

TEST(Splash, StartsTheContentUpdateEveryLaunch) {
    rt::testing::World world;
    world.Boot();
    world.Step();
    EXPECT_NE(AssetBundleUpdateManager::Instance()->Status(), AssetBundleUpdateManager::UpdateStatus::NotStarted);
}

// Nothing to watch is no reason to keep the player on a blank screen.
TEST(Splash, AClipThatCannotPlayIsLoggedAndTheStartScreenFollows) {
    rt::testing::World world;
    // Registered before the boot, because the launch goes straight into the splash.
    world.engine().Scenes().RegisterBuiltIn(0, "Splash", [](rt::Scene& s) {
        auto* go = rt::GameObject::Create("Video", &s);
        go->AddComponent<rt::RectTransform>();
        go->AddComponent<rt::Image>();
        go->AddComponent<rt::VideoPlayer>();  // no clip
        go->AddComponent<SplashScene>();
        return true;
    });
    world.Boot();
    ASSERT_TRUE(world.RunUntil([] { return Current() == ST::StartScene; }, 60));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "Splash video error: "));
}

}  // namespace
}  // namespace sushi::testing
