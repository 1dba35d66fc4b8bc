#pragma once
// The counter scene as the game ships it: the launch's update brings the baked content in and
// the Loading scene's loader opens it. The kitchen stand-in cooks in every kitchen scene; the
// aquarium and the completion scene come from their archives.
#include <map>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "game/counter/CounterSceneManager.h"
#include "game/counter/KitchenStandIn.h"
#include "game/data/SushiContainer.h"
#include "game/data/CoinManager.h"
#include "game/menus/AquariumUIHandler.h"
#include "runtime/input/Input.h"
#include "runtime/content/Archive.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/scenefile/ArchiveScenes.h"
#include "runtime/scenefile/SceneFile.h"
#include "tests/game/flow/SceneFlowHarness.h"

namespace sushi::testing {

class CounterWorld {
public:
    explicit CounterWorld(uint64_t seed = 12345) : world(seed), flow(world, true) {
        // The rounds are about the counter: the test kitchen cooks every order, so a round
        // stays quick (the nigiri kitchen is played through in tests/game/kitchen/nigiri).
        rt::CommandLine::Set(KitchenStandIn::kOption, "");
        // Like the headless player, a tap lands in the next frame's input.
        world.engine().AddHook(rt::Phase::EndOfFrame, [this] { PlayTheAquarium(); });
        auto* bus = EventManager::Instance();
        bus->StartListening<int>(AppConst::EVENT_ON_CUSTOMER_POST_REACTION,
                                 [this](int r) { reactions.push_back(static_cast<AppConst::CharacterReaction>(r)); });
        bus->StartListening(AppConst::EVENT_ON_COINS_COLLECTED, [this] { ++showers; });
        bus->StartListening(AppConst::EVENT_ON_CUSTOMER_ORDER, [this] { ++orders; });
        bus->StartListening(AppConst::EVENT_ON_SKUNK_START_GO_OUT, [this] { ++skunkGoOut; });
    }

    // Splash → start → counter, as the player goes.
    bool OpenCounter() {
        rt::Log::SetDebugEnabled(true);  // start-up switches it off; the round's story is in it
        flow.Request(API::GoToNextScene);
        flow.Settle();
        flow.Request(API::GoToNextScene);
        return world.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == ST::CounterScene; }, 600) &&
               Manager() != nullptr;
    }

    static CounterSceneManager* Manager() {
        auto all = rt::Object::FindAllOfType<CounterSceneManager>();
        return all.empty() ? nullptr : all.front();
    }
    static Customer* CurrentCustomer() {
        auto* m = Manager();
        return m ? m->CurrentCustomer() : nullptr;
    }
    // Starts the kitchen the waiting customer ordered, as the counter's menu would.
    bool StartOrderedKitchen() {
        Customer* c = CurrentCustomer();
        if (!c || c->CurrentState() != Customer::State::ReadyForEating) return false;
        const int order = c->Order();
        const auto kitchen = static_cast<KT>(order < 2000 ? 1 : order < 3000 ? 2 : 3);
        StateManager::Instance()->Request(API::GoToNextScene, Manager(), TransitionParam{{"KitchenType", kitchen}});
        return true;
    }
    // Plays one visit: order, kitchen, completion, lane, eating, payment, leaving.
    bool ServeOneCustomer(int maxFrames = 60 * 90) {
        if (!world.RunUntil([] {
                auto* c = CurrentCustomer();
                return c && c->CurrentState() == Customer::State::ReadyForEating &&
                       StateManager::Instance()->GetCurrentScene() == ST::CounterScene;
            }, maxFrames))
            return false;
        Customer* c = CurrentCustomer();
        rt::Ref<Customer> served(c);
        if (!StartOrderedKitchen()) return false;
        return world.RunUntil([&] { return !served || served->CurrentState() == Customer::State::GoingOut; }, maxFrames);
    }

    // A nigiri order passes the aquarium: the player taps the first fish in sight.
    void PlayTheAquarium() {
        if (_fingerDown) {
            rt::Input::FeedPointerUp(0, _finger);
            _fingerDown = false;
            return;
        }
        auto handlers = rt::Object::FindAllOfType<AquariumUIHandler>();
        if (handlers.empty()) return;
        auto tap = handlers.front()->NextAutoplayTap(Autoplay::GatherContext());
        if (!tap || tap->hold) return;
        _finger = tap->point;
        _fingerDown = true;
        rt::Input::FeedPointerDown(0, _finger);
    }

    // The log so far, for a failing round's message.
    std::string Log(const std::string& filter = "") const {
        std::string out;
        for (const auto& l : const_cast<rt::testing::World&>(world).log().Lines())
            if (filter.empty() || l.text.find(filter) != std::string::npos) out += l.text + "\n";
        return out;
    }

    rt::testing::World world;
    SceneFlow flow;
    std::vector<AppConst::CharacterReaction> reactions;
    int showers = 0, orders = 0, skunkGoOut = 0;

private:
    bool _fingerDown = false;
    rt::Vec2 _finger{0, 0};
};

}  // namespace sushi::testing
