#pragma once
// The aquarium scene as the game ships it: the launch's update brings the baked content in and
// the Loading scene's loader opens it.
#include <string>

#include "game/menus/AquariumFishProvider.h"
#include "game/menus/AquariumUIHandler.h"
#include "runtime/input/Input.h"
#include "tests/game/flow/SceneFlowHarness.h"

namespace sushi::testing {

class AquariumWorld {
public:
    explicit AquariumWorld(uint64_t seed = 12345) : world(seed), flow(world, true) {}

    // Splash → start → counter → aquarium, as the player goes.
    bool OpenAquarium() {
        flow.Request(API::GoToNextScene);
        flow.Settle();
        flow.Request(API::GoToNextScene);
        if (!world.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == ST::CounterScene; }, 600)) return false;
        flow.Request(API::GoToNextScene, Kitchen(KT::Nigiri));
        return world.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == ST::NigiriAquariumScene && Handler(); },
                              600);
    }

    static AquariumUIHandler* Handler() {
        auto all = rt::Object::FindAllOfType<AquariumUIHandler>();
        return all.empty() ? nullptr : all.front();
    }
    static AquariumFishProvider* Provider() {
        auto all = rt::Object::FindAllOfType<AquariumFishProvider>();
        return all.empty() ? nullptr : all.front();
    }

    // A finger down and up at one point, held for a couple of frames.
    void Tap(rt::Vec2 p) {
        rt::Input::FeedPointerDown(0, p);
        world.Step(2);
        rt::Input::FeedPointerUp(0, p);
        world.Step(1);
    }

    rt::testing::World world;
    SceneFlow flow;
};

}  // namespace sushi::testing
