/*
 * Checks when a cut-scene closes itself: at the end of its timeline, or on a tap once 1.5 s have
 * passed. Each case builds a new world, walks to the cut-scene and lets it play, then tells the
 * outcome by which scene is current. Times are counted in steps, 60 to the second.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/flow/TransitionEventHander.h"
#include "runtime/anim/Timeline.h"
#include "runtime/input/Input.h"
#include "tests/game/flow/SceneFlowHarness.h"

namespace sushi {
namespace {

using namespace sushi::testing;

// The nigiri kitchen with the kappa cut-scene pushed on it, the cut-scene running its handler.
struct CutScene {
    explicit CutScene(rt::testing::World& world) : flow(world) {
        flow.WalkToNigiriKitchen();
        flow.Request(API::PushScene, Push(ST::NigiriKappaCutScene));
        flow.Settle();
        auto* root = SceneFlow::CallerIn(ST::NigiriKappaCutScene)->gameObject();
        // Switched off while the components are added, so the handler has its director before it
        // first becomes active.
        root->SetActive(false);
        timeline = root->AddComponent<rt::Timeline>();
        timeline->duration = 4;
        root->AddComponent<TransitionEventHander>()->director = timeline;
        root->SetActive(true);
    }
    SceneFlow flow;
    rt::Timeline* timeline = nullptr;
};

// Press and release get a frame each, so a tap costs two steps.
void Tap(rt::testing::World& world) {
    rt::Input::FeedMouseButton(0, true, {300, 300});
    world.Step();
    rt::Input::FeedMouseButton(0, false, {300, 300});
    world.Step();
}

TEST(TransitionEventHander, PopsTheCutSceneAtItsEndOrOnATapAfterTheFirstSeconds) {
    struct Case {
        const char* what;
        std::function<void(rt::testing::World&, CutScene&)> act;
        bool popped;
    };
    const Case cases[] = {
        {"a tap in the first 1.5 s does not skip",
         [](rt::testing::World& w, CutScene&) {
             // 30 + 2 + 40 steps end at about 1.2 s, still inside the period that ignores taps.
             w.Step(30);
             Tap(w);
             w.Step(40);
         },
         false},
        {"a press in the first 1.5 s released after them does not skip",
         [](rt::testing::World& w, CutScene&) {
             // Pressed at about 1.3 s and released at about 1.7 s: a late release does not make up
             // for an early press.
             w.Step(80);
             rt::Input::FeedMouseButton(0, true, {300, 300});
             w.Step(20);
             rt::Input::FeedMouseButton(0, false, {300, 300});
             w.Step(10);
         },
         false},
        {"a tap after 1.5 s skips",
         [](rt::testing::World& w, CutScene&) {
             w.Step(100);
             Tap(w);
             w.Step(12);
         },
         true},
        {"the timeline's end pops it",
         [](rt::testing::World& w, CutScene&) { w.Step(60 * 4 + 12); },
         true},
        {"another timeline stopping does not",
         [](rt::testing::World& w, CutScene& c) {
             // The handler must react to its own director, not to another timeline that stops on
             // the same object.
             auto* other = c.timeline->gameObject()->AddComponent<rt::Timeline>();
             other->Play();
             other->Stop();
             w.Step(12);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        CutScene scene(world);
        world.Step();
        // If the timeline were not running, the cases that expect no pop could pass for the wrong
        // reason.
        ASSERT_TRUE(scene.timeline->playing());
        c.act(world, scene);
        EXPECT_EQ(StateManager::Instance()->GetCurrentScene(),
                  c.popped ? ST::NigiriKitchenScene : ST::NigiriKappaCutScene);
    }
}

}  // namespace
}  // namespace sushi
