// The shipped interfaces on screens from 4:3 to 21:9: the counter with its menu, the
// confirmation dialog over it, the aquarium and the nigiri kitchen. Every button a player can
// press lies wholly on screen and no two of them overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "game/app/DeviceUtils.h"
#include "game/counter/CounterUIHandler.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/kitchen/nigiri/NigiriNetaConfig.h"
#include "game/kitchen/nigiri/NigiriUIHandler.h"
#include "game/menus/ConfirmDialog.h"
#include "game/ui/UIAppearanceController.h"
#include "game/ui/tableview/LoopTableView.h"
#include "runtime/platform/DeviceInfo.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"
#include "tests/game/flow/SceneFlowHarness.h"

namespace sushi::testing {
namespace {

struct Placed {
    std::string name;
    rt::UIRect rect;
    float width = 0, labelWidth = 0;  // the button's and its widest label line's, canvas units
};

// The buttons of one scene a player can press now, in screen pixels. A carousel's cells are
// its own business: they slide off the sides by design.
std::vector<Placed> PressableButtons(rt::Scene* scene, const rt::Button* except = nullptr) {
    std::vector<Placed> out;
    for (rt::Button* b : rt::Object::FindAllOfType<rt::Button>()) {
        rt::GameObject* go = b->gameObject();
        if (b == except || go->scene() != scene || !b->isActiveAndEnabled() || !b->interactable()) continue;
        if (auto* g = go->GetComponent<rt::Graphic>(); g && !g->isActiveAndEnabled()) continue;
        if (go->GetComponentInParent<LoopTableView>()) continue;
        // Hidden by its appearance controller: parked off screen until it is needed.
        if (auto* a = go->GetComponentInParent<UIAppearanceController>(); a && !a->GetIsShown()) continue;
        auto* rt = go->GetComponent<rt::RectTransform>();
        if (!rt) continue;
        float labelWidth = 0;
        for (rt::Text* t : go->GetComponentsInChildren<rt::Text>())
            if (!t->text().empty()) labelWidth = std::max(labelWidth, t->Layout().width);
        out.push_back({go->name(), rt->ScreenRect(), rt->rect().width, labelWidth});
    }
    return out;
}

// Failures name the two buttons and the screen.
void ExpectLaidOut(const std::vector<Placed>& buttons, rt::Vec2 screen, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_FALSE(buttons.empty());
    constexpr float kSlack = 0.5f;  // rounding of the layout, in pixels
    for (size_t i = 0; i < buttons.size(); ++i) {
        const rt::UIRect& r = buttons[i].rect;
        EXPECT_TRUE(r.xMin() >= -kSlack && r.yMin() >= -kSlack && r.xMax() <= screen.x + kSlack &&
                    r.yMax() <= screen.y + kSlack)
            << buttons[i].name << " reaches off the screen: " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        EXPECT_LE(buttons[i].labelWidth, buttons[i].width + kSlack) << buttons[i].name << "'s label runs past its edges";
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const rt::UIRect o = r.Intersect(buttons[j].rect);
            EXPECT_FALSE(o.width > kSlack && o.height > kSlack)
                << buttons[i].name << " and " << buttons[j].name << " overlap by " << o.width << "x" << o.height;
        }
    }
}

rt::Scene* SceneOf(ST type) {
    rt::Component* c = SceneFlow::CallerIn(type);
    return c ? c->gameObject()->scene() : nullptr;
}

template <typename T>
T* First() {
    auto all = rt::Object::FindAllOfType<T>();
    return all.empty() ? nullptr : all.front();
}

struct Screen {
    const char* what;
    int width, height;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class Layout : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        const Screen s = GetParam();
        rt::DeviceFacts facts = rt::DeviceInfo::Get();
        facts.screenWidth = s.width;
        facts.screenHeight = s.height;
        rt::DeviceInfo::Set(facts);
        DeviceUtils::ResetCache();
        rt::RenderSystem::Get().SetScreenSize(s.width, s.height);
        flow.emplace(world, true);
    }
    rt::Vec2 ScreenSize() const { return {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)}; }

    rt::testing::World world;
    std::optional<SceneFlow> flow;
};

TEST_P(Layout, EveryButtonIsOnScreenAndNoTwoOverlap) {
    const rt::Vec2 screen = ScreenSize();
    ASSERT_EQ(rt::Canvas::screenSize(), screen);

    // The counter, once the first customer has ordered and the kitchen menu is in.
    flow->Request(API::GoToNextScene);  // the splash to the start screen
    flow->Settle();
    flow->Request(API::GoToNextScene);
    flow->Settle();
    ASSERT_EQ(StateManager::Instance()->GetCurrentScene(), ST::CounterScene);
    ASSERT_TRUE(world.RunUntil([] {
        auto* h = First<CounterUIHandler>();
        rt::Animator* menu = h ? h->uiAnimator.get() : nullptr;
        return menu && menu->gameObject()->activeInHierarchy() && menu->GetCurrentAnimatorStateInfo().IsName("Idle");
    }, 60 * 30)) << "no order came";
    world.Step(10);
    const auto counter = PressableButtons(SceneOf(ST::CounterScene));
    ExpectLaidOut(counter, screen, "counter");
    EXPECT_GE(counter.size(), 6u) << "three kitchens, home, shop, album";

    // The home button's question over it.
    flow->Request(API::PushScene, TransitionParam{{"SceneType", ST::ConfirmDialog},
                                                  {"dialogParam", std::make_shared<DialogParam>(DialogParam::DialogType::ReturnToStart)}});
    ASSERT_TRUE(world.RunUntil([] { return First<ConfirmDialog>() != nullptr; }, 300));
    world.Step(10);
    ConfirmDialog* dialog = First<ConfirmDialog>();
    const auto asked = PressableButtons(SceneOf(ST::ConfirmDialog), dialog->touchDetector.get());
    ExpectLaidOut(asked, screen, "dialog");
    EXPECT_EQ(asked.size(), 2u) << "yes and no";
    dialog->CloseWithResultType(DialogParam::DialogResultType::NoButtonSelected);
    ASSERT_TRUE(world.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == ST::CounterScene; }, 300));
    flow->Settle();

    // A nigiri order: the aquarium, then the kitchen.
    NigiriManager::Instance()->SelectedNetaType = SushiConfig::NigiriNetaType::Salmon;
    flow->Request(API::GoToNextScene, TransitionParam{{"KitchenType", KT::Nigiri}});
    flow->Settle();
    ASSERT_EQ(StateManager::Instance()->GetCurrentScene(), ST::NigiriAquariumScene);
    ExpectLaidOut(PressableButtons(SceneOf(ST::NigiriAquariumScene)), screen, "aquarium");
    flow->Request(API::GoToNextScene);
    flow->Settle();
    ASSERT_NE(First<NigiriUIHandler>(), nullptr);
    world.Step(60 * 3);  // the done button's delay
    ExpectLaidOut(PressableButtons(SceneOf(ST::NigiriKitchenScene)), screen, "nigiri kitchen");

    // The slice holder, and the longest slice lying on it, wholly in the stacking camera's view.
    rt::GameObject* holder = nullptr;
    rt::GameObject* camera = nullptr;
    for (auto* t : rt::Object::FindAllOfType<rt::Transform>()) {
        if (t->gameObject()->name() == "NetaHolder") holder = t->gameObject();
        if (t->gameObject()->name() == "Main Camera" && t->gameObject()->scene() == SceneOf(ST::NigiriKitchenScene)) camera = t->gameObject();
    }
    ASSERT_TRUE(holder && camera && holder->transform()->childCount() == 1);
    rt::Bounds held = holder->GetComponent<rt::Renderer>()->bounds();
    const rt::Bounds slice(holder->transform()->GetChild(0)->position(), rt::Vec3(1.2f, 0.3f, 0.5f));
    held.Encapsulate(slice.min());
    held.Encapsulate(slice.max());
    for (int k = 0; k < 8; ++k) {
        const rt::Vec3 c((k & 1 ? held.max() : held.min()).x, (k & 2 ? held.max() : held.min()).y, (k & 4 ? held.max() : held.min()).z);
        const rt::Vec3 s = camera->GetComponent<rt::Camera>()->WorldToScreenPoint(c);
        EXPECT_TRUE(s.x >= 0 && s.x <= screen.x && s.y >= 0 && s.y <= screen.y)
            << "the slice holder reaches off the screen at " << s.x << "," << s.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout,
                         ::testing::Values(Screen{"FourThree", 960, 720}, Screen{"FourThreeLarge", 2048, 1536},
                                           Screen{"SixteenNine", 1280, 720}, Screen{"SixteenNineSmall", 1024, 576},
                                           Screen{"TwentyOneNine", 1680, 720}, Screen{"TwentyOneNineWide", 2560, 1080}),
                         [](const ::testing::TestParamInfo<Screen>& i) { return std::string(i.param.what); });

}  // namespace
}  // namespace sushi::testing
