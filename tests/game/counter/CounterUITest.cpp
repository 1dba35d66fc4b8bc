/*
 * Checks the counter's interface: pure calculations first, then a running counter whose buttons
 * and balloon lead into kitchens and back. CounterUIFlow opens the counter and lets it settle,
 * after which a test presses something through CounterUIHandler or the input system and runs the
 * world until StateManager reports the scene it waits for. The checks then look at both sides of
 * the change: what the opened scene received, and what the counter hid or showed meanwhile. Scene
 * changes take several steps, so waiting always comes before looking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "game/counter/CounterUIHandler.h"
#include "game/counter/KitchenStandIn.h"
#include "game/kitchen/nigiri/NigiriNetaConfig.h"
#include "game/kitchen/nigiri/NigiriUIHandler.h"
#include "runtime/input/Input.h"
#include "runtime/platform/DeviceInfo.h"
#include "runtime/ui/Text.h"
#include "runtime/render/Renderer.h"
#include "runtime/ui/Graphic.h"
#include "tests/game/menus/AquariumHarness.h"
#include "tests/game/counter/CounterHarness.h"

namespace sushi {
namespace {

using testing::CounterWorld;
using KT = AppConst::KitchenType;

// Takes the first handler found, or null when no counter is loaded. The fixture's SetUp asserts
// that there is one, and the flow tests use the result on that strength.
CounterUIHandler* Handler() {
    auto all = rt::Object::FindAllOfType<CounterUIHandler>();
    return all.empty() ? nullptr : all.front();
}

// The shift grows in a straight line from 0 at the reference shape to 154 at a width of a third of
// the height, and is clamped at both ends. With 16:9 as reference the middle lies at (1.778 +
// 0.333) / 2 = 1.056, where half of 154, 77, is due.
TEST(CounterUI, OuterKitchenButtonsMoveInOnNarrowScreens) {
    struct Case { const char* what; float device; float shift; };
    const float ref = 16.0f / 9.0f;
    const Case cases[] = {
        {"as wide as the reference", ref, 0},
        {"wider", 2.2f, 0},
        {"a third: the full range", 1.0f / 3.0f, 154},
        {"narrower still is clamped", 0.2f, 154},
        {"half way", (ref + 1.0f / 3.0f) / 2, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(CounterUIHandler::ButtonShift(ref, c.device), c.shift, 1e-3);
    }
}

// The thousands of an order number pick the kitchen: 1004 and 1999 both give 1 and so Nigiri, 2005
// gives Gunkan and 3001 Maki. 1999 guards the upper end of a range.
TEST(CounterUI, AnOrderOpensItsKitchen) {
    struct Case { int order; KT kitchen; };
    for (const auto& c : {Case{1004, KT::Nigiri}, Case{2005, KT::Gunkan}, Case{3001, KT::Maki}, Case{1999, KT::Nigiri}})
        EXPECT_EQ(CounterUIHandler::KitchenOfOrder(c.order), c.kitchen) << c.order;
}

TEST(CounterUI, UnderJapaneseEveryLabelReadsJapanese) {
    // Starts from the present facts and replaces the language alone, so the rest of the device
    // stays as it was.
    rt::DeviceFacts facts = rt::DeviceInfo::Get();
    facts.systemLanguage = "Japanese";
    // Has to happen before the world is built, so that the labels find the language in place when
    // they are set up.
    rt::DeviceInfo::Set(facts);
    {
        // The world lives in a block of its own so that it is gone before the device facts are
        // reset below.
        CounterWorld w;
        ASSERT_TRUE(w.OpenCounter());
        w.world.Step(5);
        int labels = 0;
        for (rt::Text* t : rt::Object::FindAllOfType<rt::Text>()) {
            // The search covers all loaded scenes, and labels outside the counter are not this
            // test's concern.
            if (SceneStateLogicBase::SceneTypeOf(t) != testing::ST::CounterScene) continue;
            const std::string& s = t->text();
            // Skips text made of digits and commas, such as "1,250". all_of is also true for an
            // empty string, so a label with no text is passed over and not counted.
            if (std::all_of(s.begin(), s.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) || ch == ','; }))
                continue;  // the coin count
            ++labels;
            // A Latin letter betrays a label left untranslated. The bytes of Japanese text in
            // UTF-8 lie above 127 and are not letters in the default C locale; the cast keeps them
            // from reaching isalpha as negative values.
            EXPECT_TRUE(std::none_of(s.begin(), s.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }))
                << t->gameObject()->name() << " of " << t->transform()->parent()->name() << " reads '" << s << "'";
        }
        // Without a lower bound the loop would pass with no labels at all.
        EXPECT_GE(labels, 7) << "three kitchens, home, themes, album and replay";
    }
    rt::DeviceInfo::Reset();
}

class CounterUIFlow : public ::testing::Test {
protected:
    CounterWorld w;
    void SetUp() override {
        ASSERT_TRUE(w.OpenCounter());
        w.world.Step(30);
        ASSERT_NE(Handler(), nullptr);
    }
    // Asks the counter where autoplay would tap next and presses there through the input system,
    // so the tap takes the same road as a finger. The press gets one step to register before the
    // release. The release is fed without a step, so the caller must step the world for the tap to
    // be completed.
    void TapBalloon() {
        auto tap = CounterWorld::Manager()->NextAutoplayTap({});
        ASSERT_TRUE(tap && !tap->hold);
        rt::Input::FeedPointerDown(0, tap->point);
        w.world.Step(1);
        rt::Input::FeedPointerUp(0, tap->point);
    }
};

TEST_F(CounterUIFlow, TappingTheBalloonOpensTheOrderedKitchenOnce) {
    int started = 0;
    // Counts kitchen starts, which is how a second start from the repeated tap below would show.
    EventManager::Instance()->StartListening(AppConst::EVENT_ON_KITCHEN_STARTED, [&] { ++started; });
    // Read while the customer is still waiting, since both the repeated event and the expected
    // scene depend on it.
    const int order = CounterWorld::CurrentCustomer()->Order();
    TapBalloon();
    w.world.Step(2);
    ASSERT_TRUE(Handler()->IsKitchenStartPending());
    // A second tap while the kitchen is on its way changes nothing.
    EventManager::Instance()->TriggerEvent<int>(AppConst::EVENT_ON_CUSTOMER_CHAT_BALLOON_TAPPED, order);
    ASSERT_TRUE(w.world.RunUntil([] { return StateManager::Instance()->GetCurrentScene() != testing::ST::CounterScene; }, 120));
    // A nigiri order leads to the aquarium first and not straight to its kitchen, unlike the other
    // two.
    const auto expected = CounterUIHandler::KitchenOfOrder(order) == KT::Nigiri ? testing::ST::NigiriAquariumScene
                          : CounterUIHandler::KitchenOfOrder(order) == KT::Gunkan ? testing::ST::GunkanKitchenScene
                                                                                  : testing::ST::MakiKitchenScene;
    EXPECT_EQ(StateManager::Instance()->GetCurrentScene(), expected);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(Handler()->AreUIButtonsVisible());
    EXPECT_FALSE(Handler()->cameras.front()->enabled());  // the counter is behind the kitchen
}

// The two buttons are hidden by different means. The home button's object is switched off, while
// the shop button keeps its object active and loses its graphic and its interactability, so code
// that needs the object active goes on working. Both must be undone when the buttons return.
TEST_F(CounterUIFlow, AHiddenShopButtonStaysActiveButCannotBePressed) {
    CounterUIHandler* h = Handler();
    h->SetUIButtonsVisible(false);
    rt::GameObject* shop = h->themeShopButtonObject.get();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_FALSE(shop->GetComponent<rt::Button>()->interactable());
    EXPECT_FALSE(shop->GetComponent<rt::Graphic>()->enabled());
    EXPECT_FALSE(h->homeButtonObject->activeSelf());
    h->SetUIButtonsVisible(true);
    EXPECT_TRUE(shop->GetComponent<rt::Button>()->interactable());
    EXPECT_TRUE(h->homeButtonObject->activeSelf());
}

TEST_F(CounterUIFlow, TheMenuComesBackShowingAfterAKitchenHidIt) {
    CounterUIHandler* h = Handler();
    rt::Animator* menu = h->uiAnimator.get();
    ASSERT_TRUE(menu->gameObject()->activeSelf());
    h->OnKitchenMenuButtonClicked(KT::Gunkan);
    // The flag is set by the click itself, before the kitchen has opened.
    EXPECT_TRUE(menu->GetBool(CounterUIHandler::BOOL_NAME_HIDDEN));
    ASSERT_TRUE(w.world.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == testing::ST::GunkanKitchenScene; }, 120));
    // Called directly while the kitchen is still the current scene, so the flag must clear by this
    // call and not through the return to the counter.
    h->SetMenuButtonsActivated(true);
    EXPECT_FALSE(menu->GetBool(CounterUIHandler::BOOL_NAME_HIDDEN));
}

// The table a scene was opened with, as its own components read it.
const TransitionParam* ParamOfScene(testing::ST scene) {
    // GetTransitionParam is asked on behalf of a component, so any transform belonging to the
    // scene will serve. Null means that the scene has no transform loaded.
    for (auto* t : rt::Object::FindAllOfType<rt::Transform>())
        if (SceneStateLogicBase::SceneTypeOf(t) == scene) return StateManager::Instance()->GetTransitionParam(t);
    return nullptr;
}

TEST_F(CounterUIFlow, AKitchenGetsTheThemeMusicAndItsButtonItsOwnSound) {
    CounterUIHandler* h = Handler();
    // The kitchen buttons have a sound of their own, not the customers' cheers.
    rt::AudioSource* se = h->kitchenButtonSE.get();
    ASSERT_NE(se, nullptr);
    EXPECT_NE(se, CounterWorld::Manager()->seAudioSource.get());
    EXPECT_NE(se->clip.get(), nullptr);
    h->OnGunkanMenuClicked();
    ASSERT_TRUE(w.world.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == testing::ST::GunkanKitchenScene; }, 120));
    const TransitionParam* param = ParamOfScene(testing::ST::GunkanKitchenScene);
    ASSERT_NE(param, nullptr);
    // Two things can be absent: the entry in the table, checked first through the pointer, and the
    // clip inside the reference, checked last.
    const auto* clip = ParamValue<rt::Ref<rt::AudioClip>>(*param, "BgmClip");
    ASSERT_NE(clip, nullptr) << "the kitchen plays the theme's music";
    ASSERT_NE(h->themeChnager.get(), nullptr);
    EXPECT_EQ(clip->get(), h->themeChnager->themeConfigList->GetCurrentThemeConfig()->bgm.get());
    // Needed beside the comparison above, which would also hold if both the parameter and the
    // theme's music were null.
    EXPECT_NE(clip->get(), nullptr);
}

TEST_F(CounterUIFlow, TheShopButtonGlowsWhileAThemeIsAffordable) {
    rt::GameObject* shop = Handler()->themeShopButtonObject.get();
    ASSERT_NE(shop, nullptr);
    auto* glow = shop->GetComponent<rt::Animator>();
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->GetBool("Active"));
    // The balance is raised after the glow was seen to be off, so the change must be noticed in a
    // running counter.
    CoinManager::Instance()->Save(100000);
    w.world.Step(60);
    EXPECT_TRUE(glow->GetBool("Active"));
    // The animator's flag alone doesn't prove that anything appears, so the scale of the halo is
    // checked as well.
    const auto* halo = shop->transform()->Find("Glow");
    ASSERT_NE(halo, nullptr);
    EXPECT_GT(halo->localScale().x, 0.5f) << "the glow is seen";
}

// Whether the counter can be seen: its cameras draw and its interface is on the screen.
bool CounterShows(CounterUIHandler& h) {
    // The first camera speaks for the view. A disagreement between camera and canvas is reported
    // here on each call, so the waiting loop that calls this on every check also verifies that the
    // two switch together.
    const bool camera = h.cameras.front()->enabled();
    const bool canvas = h.CounterCanvas() && h.CounterCanvas()->isActiveAndEnabled();
    EXPECT_EQ(camera, canvas) << "the interface goes with the cameras";
    return camera && canvas;
}

TEST_F(CounterUIFlow, TheCounterHidesItsViewWhileAKitchenIsInFront) {
    using ST = testing::ST;
    CounterUIHandler* h = Handler();
    ASSERT_NE(h->CounterCanvas(), nullptr);
    EXPECT_TRUE(CounterShows(*h));
    auto current = [] { return StateManager::Instance()->GetCurrentScene(); };

    // The aquarium and back: hidden in front of the tank, shown again once back.
    h->OnKitchenMenuButtonClicked(KT::Nigiri);
    // The scene can be current before its handler can be found, and the lines below use the
    // handler, so both are waited for.
    ASSERT_TRUE(w.world.RunUntil([&] { return current() == ST::NigiriAquariumScene && testing::AquariumWorld::Handler(); }, 600));
    EXPECT_FALSE(CounterShows(*h));
    EXPECT_FALSE(h->AreUIButtonsVisible());
    // Nor does the tank's camera draw the counter's room behind it.
    rt::Camera* tank = testing::AquariumWorld::Handler()->aquariumCamera.get();
    ASSERT_NE(tank, nullptr);
    for (rt::Renderer* r : rt::Object::FindAllOfType<rt::Renderer>()) {
        if (SceneStateLogicBase::SceneTypeOf(r) != ST::CounterScene) continue;
        // A camera draws layer n when bit n of its mask is set: for layer 3 the bit is 1 << 3 = 8.
        // A zero result means the tank's camera leaves that renderer out.
        EXPECT_EQ(tank->cullingMask & (1 << r->gameObject()->layer()), 0) << r->gameObject()->name();
    }
    testing::AquariumWorld::Handler()->OnBackButtonClicked();
    ASSERT_TRUE(w.world.RunUntil([&] { return current() == ST::CounterScene; }, 600));
    EXPECT_TRUE(CounterShows(*h));
    EXPECT_TRUE(h->AreUIButtonsVisible());

    // A kitchen: hidden through the kitchen and the completion scene, back when the completion
    // scene ends (its pop may take a frame to finish).
    std::vector<std::pair<ST, bool>> seen;  // each change of scene or of view
    h->OnKitchenMenuButtonClicked(KT::Gunkan);
    // Adds an entry when the scene or the view differs from the last one, so a long stay in a
    // kitchen counts once. The counter is still current when this starts, and the size condition
    // keeps the wait from ending there: the list must hold the counter, the kitchen and the
    // completion scene, three entries, before a return counts.
    ASSERT_TRUE(w.world.RunUntil([&] {
        const std::pair<ST, bool> now{current(), CounterShows(*h)};
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        return now.first == ST::CounterScene && seen.size() > 2;
    }, 60 * 30));
    const std::vector<std::pair<ST, bool>> expected = {
        {ST::CounterScene, true}, {ST::GunkanKitchenScene, false}, {ST::CompleteScene, false}};
    // One more than the expected list, for the return to the counter, which is compared on its own
    // as the last entry.
    ASSERT_GE(seen.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].first, expected[i].first) << i;
        EXPECT_EQ(seen[i].second, expected[i].second) << EnumName(seen[i].first);
    }
    EXPECT_EQ(seen.back(), std::make_pair(ST::CounterScene, true));
    EXPECT_TRUE(CounterShows(*h));
}

// The rounds here ask for the test kitchen: a built kitchen is put away and the stand-in cooks.
TEST_F(CounterUIFlow, AskedForTheStandInABuiltKitchenWaitsUnseenWhileTheStandInCooks) {
    using ST = testing::ST;
    auto current = [] { return StateManager::Instance()->GetCurrentScene(); };
    Handler()->OnKitchenMenuButtonClicked(KT::Nigiri);  // the harness catches a fish in the aquarium
    ASSERT_TRUE(w.world.RunUntil([&] { return current() == ST::NigiriKitchenScene; }, 60 * 20));
    w.world.Step(2);
    EXPECT_EQ(rt::Object::FindAllOfType<KitchenStandIn>().size(), 1u);
    // The search also returns disabled components, which lets the test tell a kitchen that was
    // loaded and put away from one that was never there.
    const auto kitchens = rt::Object::FindAllOfType<NigiriUIHandler>();
    ASSERT_EQ(kitchens.size(), 1u) << "the shipped kitchen was loaded";
    EXPECT_FALSE(kitchens.front()->isActiveAndEnabled());
    ASSERT_TRUE(w.world.RunUntil([&] { return current() == ST::CounterScene; }, 60 * 20));
    EXPECT_NE(SushiContainer::Instance()->GetLatestSushi(), nullptr);
}

}  // namespace
}  // namespace sushi
