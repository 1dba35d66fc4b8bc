#include <gtest/gtest.h>

#include "game/menus/ConfirmDialog.h"
#include "tests/game/menus/CounterScreensHarness.h"

namespace sushi {
namespace {

using testing::CounterScreens;
using testing::ST;

// No screen the counter opens may leave the player stuck: each is left again by its own button
// and by the back key, and the counter answers its buttons afterwards.
TEST(CounterScreens, EveryScreenTheCounterOpensCanBeLeftAgain) {
    CounterScreens s;
    ASSERT_TRUE(s.Open());
    struct Case { const char* button; ST screen; bool byBackKey; };
    const Case cases[] = {
        {"Button_Zukan", ST::CollectionsScene, false},   {"Button_Zukan", ST::CollectionsScene, true},
        {"Button_ThemeShop", ST::ThemeShopScene, false}, {"Button_ThemeShop", ST::ThemeShopScene, true},
        {"Button_Home", ST::ConfirmDialog, false},       {"Button_Home", ST::ConfirmDialog, true},
    };
    auto leaveButton = [](ST screen) -> rt::Button* {
        switch (screen) {
            case ST::CollectionsScene: return CounterScreens::One<CollectionsUIHandler>()->closeButton.get();
            case ST::ThemeShopScene: return CounterScreens::One<ThemeShopUIHandler>()->closeButton.get();
            default: return CounterScreens::One<ConfirmDialog>()->noButton.get();
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.byBackKey ? " / back key" : " / its button"));
        s.Tap(CounterScreens::CounterButton(c.button));
        ASSERT_TRUE(s.WaitFor(c.screen)) << s.w.Log("SceneStateLogic");
        s.w.world.Step(60);
        if (c.byBackKey) s.PressBack();
        else s.Tap(leaveButton(c.screen));
        ASSERT_TRUE(s.WaitFor(ST::CounterScene, 120));
        s.w.world.Step(30);
    }
    // The shop's own question is left the same ways, back to the shop.
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "purchase dialog / back key" : "purchase dialog / No");
        rt::PlayerPrefs::SetInt(AppConst::PREFS_KEY_COIN, 600);
        s.Tap(CounterScreens::CounterButton("Button_ThemeShop"));
        ASSERT_TRUE(s.WaitFor(ST::ThemeShopScene));
        s.w.world.Step(5);
        CounterScreens::One<ThemeShopUIHandler>()->scrollSnap->GoToPage(1);
        s.w.world.Step(90);
        s.Tap(CounterScreens::Panel(ThemeManager::ThemeType::Sushi)->button->GetComponent<rt::Button>());
        ASSERT_TRUE(s.WaitFor(ST::ConfirmDialog, 60));
        s.w.world.Step(10);
        if (byBackKey) s.PressBack();
        else s.Tap(CounterScreens::One<ConfirmDialog>()->noButton.get());
        ASSERT_TRUE(s.WaitFor(ST::ThemeShopScene, 60));
        s.w.world.Step(10);
        s.PressBack();
        ASSERT_TRUE(s.WaitFor(ST::CounterScene, 60));
        s.w.world.Step(10);
    }
    EXPECT_FALSE(ThemeManager::Instance()->HasTheme(ThemeManager::ThemeType::Sushi));
    // And the counter still plays: its customer can be served.
    EXPECT_TRUE(s.w.ServeOneCustomer());
}

}  // namespace
}  // namespace sushi
