#pragma once
// The way from the launch to a kitchen as a player takes it, for the tests that follow a dish
// from the counter to the customer.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "game/counter/CounterSceneManager.h"
#include "game/counter/CounterUIHandler.h"
#include "game/data/SushiContainer.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Canvas.h"
#include "tests/game/flow/SceneFlowHarness.h"

namespace sushi::testing {

template <class T>
T* FindOne() {
    auto all = rt::Object::FindAllOfType<T>();
    return all.empty() ? nullptr : all.front();
}

// The player of --autoplay, a little quicker between gestures; it plays once `playing` is set.
struct BotPlayer {
    Autoplay& bot;
    bool playing = false;
    explicit BotPlayer(rt::testing::World& world) : bot(world.engine().Service<Autoplay>()) {
        bot.set_secondsBetweenTaps(0.3);
        world.engine().AddHook(rt::Phase::EndOfFrame, [this] {
            if (playing) bot.Step();
        });
    }
};

// Splash → start → counter, until the first customer has ordered; the plate record emptied.
inline Customer* ReachTheFirstOrder(rt::testing::World& world, SceneFlow& flow) {
    flow.Request(API::GoToNextScene);
    flow.Settle();
    flow.Request(API::GoToNextScene);
    const bool ordered = world.RunUntil([] {
        auto* m = FindOne<CounterSceneManager>();
        return StateManager::Instance()->GetCurrentScene() == ST::CounterScene && m && m->CurrentCustomer() &&
               m->CurrentCustomer()->CurrentState() == Customer::State::ReadyForEating;
    }, 60 * 20);
    if (!ordered) return nullptr;
    SushiContainer::Instance()->Clear();
    return FindOne<CounterSceneManager>()->CurrentCustomer();
}

// One of the counter's kitchen buttons, pressed with a finger once the menu has come in; true
// once the state machine has reached `scene`.
inline bool PressKitchenButton(rt::testing::World& world, rt::Ref<ButtonEx> CounterUIHandler::*button, ST scene) {
    CounterUIHandler* counterUI = FindOne<CounterUIHandler>();
    if (!counterUI || !(counterUI->*button)) return false;
    if (!world.RunUntil([&] { return counterUI->uiAnimator->GetCurrentAnimatorStateInfo().IsName("Idle"); }, 120)) return false;
    rt::Canvas::ForceUpdateCanvases();
    const rt::Vec2 at = (counterUI->*button)->GetComponent<rt::RectTransform>()->ScreenRect().center();
    rt::Input::FeedPointerDown(0, at);
    world.Step(2);
    rt::Input::FeedPointerUp(0, at);
    return world.RunUntil([scene] { return StateManager::Instance()->GetCurrentScene() == scene; }, 600);
}

}  // namespace sushi::testing
