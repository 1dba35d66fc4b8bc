// The maki kitchen's handler and helpers on small fixtures: what the flow does at its edges.
#include <gtest/gtest.h>

#include "game/kitchen/maki/MakiManager.h"
#include "game/kitchen/maki/MakiNetaConfig.h"
#include "game/kitchen/maki/MakiNetaSpawner.h"
#include "game/kitchen/maki/MakiSizeSetter.h"
#include "game/kitchen/maki/MakiSlider.h"
#include "game/kitchen/maki/MakiUIHandler.h"
#include "runtime/anim/AnimatorController.h"
#include "runtime/core/Engine.h"
#include "runtime/platform/FrontCamera.h"
#include "tests/game/kitchen/maki/MakiFixture.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using NetaType = SushiConfig::MakiNetaType;
using State = MakiUIHandler::State;

// A mat that is busy for a second before it rests in its start state.
constexpr const char* kBusyMat = R"({
  "parameters": [{"name": "RollUpS", "type": "trigger"}, {"name": "RollUpM", "type": "trigger"}, {"name": "RollUpL", "type": "trigger"}],
  "layers": [{"default": "Busy", "states": [{"name": "Busy", "length": 1}, {"name": "Default", "length": 1, "loop": true},
    {"name": "RollUpS", "length": 5}],
    "transitions": [{"from": "Busy", "to": "Default", "exitTime": 1},
      {"from": "Default", "to": "RollUpS", "conditions": [{"parameter": "RollUpS", "mode": "if"}]}]}]})";

TEST(MakiUIHandler, TheRollTriggerWaitsForTheMatsStartState) {
    rt::testing::World world;
    auto controller = rt::AnimatorController::FromJson(kBusyMat, "busy_mat");
    ASSERT_TRUE(controller);
    auto* mat = rt::GameObject::Create("Makisu");
    auto* animator = mat->AddComponent<rt::Animator>();
    animator->controller = controller.get();
    auto* go = rt::GameObject::Create("Handler");
    // Inactive until the animator is assigned, so the handler starts with its mat in place.
    go->SetActive(false);
    auto* handler = go->AddComponent<MakiUIHandler>();
    handler->makisuAnimator = animator;
    go->SetActive(true);
    // The mat is busy for one second, or 60 frames, so 90 frames leave half a second to spare.
    ASSERT_TRUE(world.RunUntil([&] { return handler->CurrentState() == State::NetaSelecting; }, 90));
    // Back in the busy state: enter it again by reactivating the mat.
    mat->SetActive(false);
    mat->SetActive(true);
    world.Step(1);
    // Confirms that reactivating restarted the animator in its default state. Without this the
    // button would be tested on a mat that is already at rest.
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Busy"));
    handler->OnCompletionButtonClicked();
    EXPECT_EQ(handler->CurrentState(), State::MakisuRolling);
    // Ten frames are far less than the busy second. The handler is already in MakisuRolling, so
    // its state runs ahead of the mat while the trigger is held back.
    world.Step(10);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Busy")) << "no trigger taken yet";
    // Busy has no transition that takes the trigger; only Default leads to RollUpS. The limit of
    // 120 frames covers the rest of the busy second and the change of state.
    EXPECT_TRUE(world.RunUntil([&] { return animator->GetCurrentAnimatorStateInfo(0).IsName("RollUpS"); }, 120))
        << "set once the mat rests in its start state";
}

TEST(MakiFillings, WithoutACameraThePhotoAndCameraItemsGoWhereverTheyStand) {
    struct Case { bool camera; std::vector<NetaType> expected; };
    const Case cases[] = {{false, {NetaType::Salmon, NetaType::Egg}},
                          {true, {NetaType::Salmon, NetaType::Camera, NetaType::Photo, NetaType::Egg}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera);
        rt::testing::World world;
        // Set before the spawner is activated, since the list is filtered when the spawner starts.
        rt::FrontCamera::SetHasCamera(c.camera, {});
        std::vector<rt::Ref<MakiNetaConfig>> configs;
        // Camera and Photo stand next to each other on purpose. Removing by index and then
        // stepping on would skip the second of two neighbours and leave Photo in the list.
        for (NetaType t : {NetaType::Salmon, NetaType::Camera, NetaType::Photo, NetaType::Egg}) {
            auto* config = rt::GameObject::Create("Config")->AddComponent<MakiNetaConfig>();
            config->itemType = t;
            configs.emplace_back(config);
        }
        auto* go = rt::GameObject::Create("Spawner");
        go->SetActive(false);
        auto* spawner = go->AddComponent<MakiNetaSpawner>();
        spawner->netaConfigs = configs;
        go->SetActive(true);
        std::vector<NetaType> left;
        for (const auto& r : spawner->netaConfigs) left.push_back(r->NetaType());
        EXPECT_EQ(left, c.expected);
        // The lookup by type has to agree with the shortened list, so a removed item cannot be
        // found that way either.
        EXPECT_EQ(spawner->ConfigOf(NetaType::Photo) != nullptr, c.camera);
    }
}

TEST(MakiSlider, MovesTheKnobClampsAndKeepsItsValueOnAnAxisWithoutLength) {
    rt::testing::World world;
    auto* knob = rt::GameObject::Create("Knob");
    knob->SetActive(false);
    auto* slider = knob->AddComponent<MakiSlider>();
    // The axis is not of unit length, and the end points also differ in y. Only the distance along
    // the direction of the axis counts: 5 - 1 = 4, with neither the factor 2 nor the y offset in
    // it.
    slider->knobAxis = {2, 0, 0};
    slider->minKnobPosition = {1, 0, 0};
    slider->maxKnobPosition = {5, 1, 0};
    slider->initialSliderValue = 0.25f;
    std::vector<float> heard;
    // Registered before activation, so the listener also hears the initial value.
    slider->AddSliderValueChangedListener([&](float v) { heard.push_back(v); });
    knob->SetActive(true);
    EXPECT_FLOAT_EQ(slider->MovableDistance(), 4);
    EXPECT_FLOAT_EQ(slider->SliderValue(), 0.25f);
    // A value of 0.25 over a distance of 4 moves the knob one unit from its minimum: 1 + 0.25 * 4
    // = 2.
    EXPECT_EQ(knob->transform()->position(), rt::Vec3(2, 0, 0));
    slider->SetSliderValue(3);
    EXPECT_FLOAT_EQ(slider->SliderValue(), 1);
    // The previous call was clamped from 3 to 1, so this one changes nothing and must not notify
    // again.
    slider->SetSliderValue(1);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1})) << "the first value, then changes only";
    // At x = 3 the value is (3 - 1) / 4 = 0.5. The y of 7 is across the axis and has no effect.
    EXPECT_FLOAT_EQ(slider->ValueAt({3, 7, 0}), 0.5f);

    auto* flat = rt::GameObject::Create("Flat");
    flat->SetActive(false);
    auto* still = flat->AddComponent<MakiSlider>();
    still->knobAxis = {0, 0, 0};
    still->initialSliderValue = 0.5f;
    flat->SetActive(true);
    EXPECT_FLOAT_EQ(still->MovableDistance(), 0);
    // With a distance of zero there is nothing to divide by, so the current value of 0.5 is
    // returned for any position.
    EXPECT_FLOAT_EQ(still->ValueAt({9, 9, 9}), 0.5f) << "no division by an axis of no length";
}

TEST(MakiSizeSetter, ShowsTheBodyOfTheValueScaledBetweenItsBounds) {
    // The y field is the expected height scale. For 0.25 the medium body gets (0.25 + 0.5 -
    // 0.3333) * 2 = 0.8333 of the way from 0.2 to 1, which is about 0.867. The value 1.5 is out of
    // range and ends at full scale.
    struct Case { float v; MakiSizeSetter::MakiBaseSize size; float y; };
    const Case cases[] = {{0, MakiSizeSetter::MakiBaseSize::Small, 1},
                          {0.25f, MakiSizeSetter::MakiBaseSize::Medium, 0.2f + 0.8f * ((0.25f + 0.5f - 0.33333334f) * 2)},
                          {1.5f, MakiSizeSetter::MakiBaseSize::Large, 1.0f}};
    rt::testing::World world;
    auto* setter = rt::GameObject::Create("Setter")->AddComponent<MakiSizeSetter>();
    auto* s = rt::GameObject::Create("S");
    auto* m = rt::GameObject::Create("M");
    auto* l = rt::GameObject::Create("L");
    setter->makiBaseS = s, setter->makiBaseM = m, setter->makiBaseL = l;
    setter->syariMinScale = {1, 0.2f, 0.2f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        setter->SetScale(c.v);
        EXPECT_EQ(setter->Size(), c.size);
        rt::GameObject* shown = c.size == MakiSizeSetter::MakiBaseSize::Small ? s : c.size == MakiSizeSetter::MakiBaseSize::Medium ? m : l;
        // One setter runs through all the cases, so the body shown for the previous value has to
        // be hidden again each time.
        for (auto* body : {s, m, l}) EXPECT_EQ(body->activeSelf(), body == shown);
        EXPECT_NEAR(shown->transform()->localScale().y, c.y, 1e-5f);
    }
}

}  // namespace
}  // namespace sushi
