#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "game/data/CollectionLogicHandler.h"
#include "game/data/CoinManager.h"
#include "tests/game/menus/CounterScreensHarness.h"

namespace sushi {
namespace {

using testing::CounterScreens;
using testing::ST;

// The headless player goes shopping when its coins buy a theme, and looks at the album after a
// plate earned an entry, through the counter's buttons and the screens' own targets.
TEST(AutoplayErrands, TheBotBuysAThemeAndVisitsTheAlbum) {
    CounterScreens s;
    ASSERT_TRUE(s.Open());
    rt::PlayerPrefs::SetInt(AppConst::PREFS_KEY_COIN, 500);
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_COIN_CHANGED);
    auto& bot = s.w.world.engine().Service<Autoplay>();
    bot.set_secondsBetweenTaps(0.5);
    s.w.world.engine().AddHook(rt::Phase::EndOfFrame, [&bot] { bot.Step(); });

    bool albumByButton = false, albumSeen = false;
    ASSERT_TRUE(s.w.world.RunUntil([&] {
        if (bot.lastTapped() == "Button_Zukan") albumByButton = true;
        if (albumByButton && CounterScreens::Current() == ST::CollectionsScene) albumSeen = true;
        return ThemeManager::Instance()->HasTheme(ThemeManager::ThemeType::Sushi) && albumSeen &&
               CounterScreens::Current() == ST::CounterScene;
    }, 60 * 240)) << s.w.Log("autoplay");
    EXPECT_EQ(ThemeManager::Instance()->CurrentTheme(), ThemeManager::ThemeType::Sushi);
}

}  // namespace
}  // namespace sushi
