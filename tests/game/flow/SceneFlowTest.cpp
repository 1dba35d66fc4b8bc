/*
 * Plays the scene state machine through real scene loads and checks the history, events, asset
 * releases and parameter tables that result, then does the same for analytics reports and the
 * order of customers. The scene tests make a World first and a SceneFlow on it, whose constructor
 * boots the app to the splash scene. From there a test sends a Request, calls Settle to let the
 * loads finish and reads the result from the StateManager singleton. The customer tests need no
 * scenes and call StateManager directly in a bare World.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/AnalyticsLogger.h"
#include "runtime/core/Application.h"
#include "runtime/platform/Analytics.h"
#include "runtime/platform/PlayerPrefs.h"
#include "tests/game/flow/SceneFlowHarness.h"

namespace sushi::testing {
namespace {

using Events = std::vector<std::string>;

// One action of a scenario and what must hold once it has settled.
struct Step {
    const char* what;
    std::function<void(SceneFlow&)> act;
    // The whole stack, bottom scene first, so the last entry is the current scene.
    std::vector<ST> history;
    // What was logged during this step alone, in order. The harness cuts the first six characters
    // off event names and writes a change of scene as "Old>New".
    Events events;
    // Calls of the releaseUnusedAssets hook during this step; a row that leaves it out expects
    // none.
    int released = 0;
};

// The closure keeps its own copies of the request, so it can outlive the table row that made it.
// The caller is looked up when the step runs, so the request comes from whichever scene is current
// by then.
std::function<void(SceneFlow&)> Do(API api, std::optional<TransitionParam> param = std::nullopt) {
    return [api, param](SceneFlow& f) { f.Request(api, param); };
}

// Both moves replace the scene they leave, so the history stays one entry long. Do merely stores a
// request, so building this table before main does not touch the state machine.
const std::vector<Step> kLaunch = {
    {"next from the splash scene", Do(API::GoToNextScene), {ST::StartScene}, {"SplashScene>StartScene"}},
    {"next from the start scene", Do(API::GoToNextScene), {ST::CounterScene}, {"StartScene>CounterScene"}},
};

// Puts the launch in front, since a scenario starts at the splash scene. Three given steps become
// five, and the launch is checked again each time.
std::vector<Step> FromCounter(std::vector<Step> steps) {
    std::vector<Step> all = kLaunch;
    all.insert(all.end(), steps.begin(), steps.end());
    return all;
}

// Runs the steps in one fresh world, each step starting from the state the one before left, so
// their order matters.
void RunScenario(const std::vector<Step>& steps) {
    rt::testing::World world;
    SceneFlow flow(world);
    // A failed ASSERT leaves this function only; Histories goes on with the next scenario.
    ASSERT_EQ(SceneFlow::History(), (std::vector<ST>{ST::SplashScene}));
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // Cleared before the action, so neither the launch nor an earlier step counts towards this
        // one.
        flow.events.clear();
        flow.released = 0;
        s.act(flow);
        flow.Settle();
        EXPECT_EQ(SceneFlow::History(), s.history);
        EXPECT_EQ(flow.events, s.events);
        EXPECT_EQ(flow.released, s.released);
        // Settle gives up after 3000 steps without reporting it. These three checks catch a load
        // that is still pending then, or a Loading scene left open.
        EXPECT_TRUE(StateManager::Instance()->sceneStateLogic().LoadingScenes().empty());
        EXPECT_EQ(StateManager::Instance()->GetCurrentRequestedAssetBundleScene(), ST::Invalid);
        EXPECT_EQ(rt::SceneManager::State().GetSceneByBuildIndex(static_cast<int>(ST::Loading)), nullptr);
    }
}

// Table of play paths, each run from launch in its own world, so a failure in one does not carry
// over into the next.
TEST(SceneFlow, Histories) {
    struct Scenario {
        const char* name;
        std::vector<Step> steps;
    };
    // Rows are written against the whole history. In "nigiri with kappa" the stack is counter,
    // aquarium, kitchen; pushing the cut-scene removes the aquarium from the middle and gives
    // counter, kitchen, cut-scene, with a single event because the current scene changed once.
    // Closing the dialog expects no asset release, while closing the shop or the album expects
    // one. Rows that lead nowhere repeat the previous history and expect no events. Parameters are
    // typed: a plain int 2 is not taken as a KitchenType, nor 10010 as a SceneType.
    const Scenario scenarios[] = {
        {"launch", kLaunch},
        {"kitchen",
         FromCounter({
             {"open the gunkan kitchen", Do(API::GoToNextScene, Kitchen(KT::Gunkan)),
              {ST::CounterScene, ST::GunkanKitchenScene}, {"ON_KITCHEN_STARTED", "CounterScene>GunkanKitchenScene"}},
             {"done: the completion scene replaces the kitchen", Do(API::GoToNextScene),
              {ST::CounterScene, ST::CompleteScene}, {"GunkanKitchenScene>CompleteScene"}, 1},
             {"the completion scene pops back to the counter", Do(API::GoToNextScene), {ST::CounterScene},
              {"ON_COMPLETION_SCENE_ENDED", "CompleteScene>CounterScene"}, 1},
         })},
        {"nigiri with kappa",
         FromCounter({
             {"open the aquarium", Do(API::GoToNextScene, Kitchen(KT::Nigiri)),
              {ST::CounterScene, ST::NigiriAquariumScene}, {"ON_KITCHEN_STARTED", "CounterScene>NigiriAquariumScene"}},
             {"the caught fish opens the nigiri kitchen", Do(API::GoToNextScene),
              {ST::CounterScene, ST::NigiriAquariumScene, ST::NigiriKitchenScene},
              {"NigiriAquariumScene>NigiriKitchenScene"}},
             {"the kappa cut-scene closes the aquarium", Do(API::PushScene, Push(ST::NigiriKappaCutScene)),
              {ST::CounterScene, ST::NigiriKitchenScene, ST::NigiriKappaCutScene},
              {"NigiriKitchenScene>NigiriKappaCutScene"}},
             {"the cut-scene pops back to the kitchen", Do(API::PopScene),
              {ST::CounterScene, ST::NigiriKitchenScene}, {"NigiriKappaCutScene>NigiriKitchenScene"}, 1},
             {"done", Do(API::GoToNextScene), {ST::CounterScene, ST::CompleteScene}, {"NigiriKitchenScene>CompleteScene"}},
         })},
        {"cancel",
         FromCounter({
             {"open the maki kitchen", Do(API::GoToNextScene, Kitchen(KT::Maki)),
              {ST::CounterScene, ST::MakiKitchenScene}, {"ON_KITCHEN_STARTED", "CounterScene>MakiKitchenScene"}},
             {"back to the counter", Do(API::GoBackToPrevScene), {ST::CounterScene},
              {"ON_KITCHEN_CANCELED", "MakiKitchenScene>CounterScene"}, 1},
         })},
        {"dialog",
         FromCounter({
             {"the counter opens the dialog", Do(API::PushScene, Push(ST::ConfirmDialog)),
              {ST::CounterScene, ST::ConfirmDialog}, {"CounterScene>ConfirmDialog"}},
             {"the dialog closes", Do(API::PopScene), {ST::CounterScene}, {"ConfirmDialog>CounterScene"}},
             {"the counter opens the theme shop", Do(API::PushScene, Push(ST::ThemeShopScene)),
              {ST::CounterScene, ST::ThemeShopScene}, {"CounterScene>ThemeShopScene"}},
             {"the shop opens the dialog", Do(API::PushScene, Push(ST::ConfirmDialog)),
              {ST::CounterScene, ST::ThemeShopScene, ST::ConfirmDialog}, {"ThemeShopScene>ConfirmDialog"}},
             {"the dialog closes over the shop", Do(API::PopScene), {ST::CounterScene, ST::ThemeShopScene},
              {"ConfirmDialog>ThemeShopScene"}},
             {"the shop closes", Do(API::GoBackToPrevScene), {ST::CounterScene}, {"ThemeShopScene>CounterScene"}, 1},
         })},
        {"ending and replay",
         FromCounter({
             {"reload before the ending leads nowhere", Do(API::ReloadCurrentScene), {ST::CounterScene}, {}},
             {"the ending begins",
              [](SceneFlow&) {
                  // The ending is a marker on the counter and not a scene of its own: the history
                  // stays at the counter and no change event is logged, though one release is
                  // expected. It is readable at once, without a step. It also decides whether the
                  // counter may reload: the same request is ignored in the row before and accepted
                  // in the row after.
                  EXPECT_TRUE(StateManager::Instance()->RequestPushSubScene(ST::CounterScene, ST::EndingScene));
                  EXPECT_EQ(StateManager::Instance()->GetCurrentSubScene(), ST::EndingScene);
              },
              {ST::CounterScene}, {}, 1},
             {"replay reloads the counter from its archive", Do(API::ReloadCurrentScene), {ST::CounterScene},
              {"CounterScene>CounterScene"}},
             {"the marker went with the old counter",
              [](SceneFlow&) { EXPECT_EQ(StateManager::Instance()->GetCurrentSubScene(), ST::Invalid); },
              {ST::CounterScene}, {}},
         })},
        {"home",
         FromCounter({
             {"back from the counter", Do(API::GoBackToPrevScene), {ST::StartScene}, {"CounterScene>StartScene"}, 1},
             {"the start scene reloads", Do(API::ReloadCurrentScene), {ST::StartScene}, {"StartScene>StartScene"}},
             {"the start scene opens the dialog", Do(API::PushScene, Push(ST::ConfirmDialog)),
              {ST::StartScene, ST::ConfirmDialog}, {"StartScene>ConfirmDialog"}},
         })},
        {"collections and the fainting cut-scene",
         FromCounter({
             {"the album opens over the counter", Do(API::PushScene, Push(ST::CollectionsScene)),
              {ST::CounterScene, ST::CollectionsScene}, {"CounterScene>CollectionsScene"}},
             {"the album closes", Do(API::PopScene), {ST::CounterScene}, {"CollectionsScene>CounterScene"}, 1},
             {"the fainting cut-scene opens", Do(API::PushScene, Push(ST::CustomerSyncopeCutScene)),
              {ST::CounterScene, ST::CustomerSyncopeCutScene}, {"CounterScene>CustomerSyncopeCutScene"}},
             {"and closes", Do(API::PopScene), {ST::CounterScene}, {"CustomerSyncopeCutScene>CounterScene"}, 1},
         })},
        {"requests that lead nowhere",
         FromCounter({
             {"next from the counter without a table", Do(API::GoToNextScene), {ST::CounterScene}, {}},
             {"next with a kitchen of the wrong type", Do(API::GoToNextScene, TransitionParam{{"KitchenType", 2}}),
              {ST::CounterScene}, {}},
             {"push without a scene type", Do(API::PushScene, TransitionParam{}), {ST::CounterScene}, {}},
             {"push without any table", Do(API::PushScene), {ST::CounterScene}, {}},
             {"push with a scene type of the wrong type", Do(API::PushScene, TransitionParam{{"SceneType", 10010}}),
              {ST::CounterScene}, {}},
             {"push of a kappa cut-scene from the counter", Do(API::PushScene, Push(ST::NigiriKappaCutScene)),
              {ST::CounterScene}, {}},
             {"open the gunkan kitchen", Do(API::GoToNextScene, Kitchen(KT::Gunkan)),
              {ST::CounterScene, ST::GunkanKitchenScene}, {"ON_KITCHEN_STARTED", "CounterScene>GunkanKitchenScene"}},
             {"push of the album from a kitchen", Do(API::PushScene, Push(ST::CollectionsScene)),
              {ST::CounterScene, ST::GunkanKitchenScene}, {}},
             {"push of the dialog from a kitchen", Do(API::PushScene, Push(ST::ConfirmDialog)),
              {ST::CounterScene, ST::GunkanKitchenScene}, {}},
             {"a request from the covered counter", [](SceneFlow&) {
                  // Calls StateManager directly because SceneFlow::Request would name the current
                  // scene, here the kitchen, as the caller. The counter is still loaded below it,
                  // so CallerIn finds it, but a request from a covered scene changes nothing.
                  StateManager::Instance()->Request(API::GoBackToPrevScene, SceneFlow::CallerIn(ST::CounterScene));
              },
              {ST::CounterScene, ST::GunkanKitchenScene}, {}},
             {"done", Do(API::GoToNextScene), {ST::CounterScene, ST::CompleteScene}, {"GunkanKitchenScene>CompleteScene"}, 1},
             {"back from the completion scene", Do(API::GoBackToPrevScene), {ST::CounterScene, ST::CompleteScene}, {}},
         })},
        {"unload the scene below",
         FromCounter({
             {"open the aquarium", Do(API::GoToNextScene, Kitchen(KT::Nigiri)),
              {ST::CounterScene, ST::NigiriAquariumScene}, {"ON_KITCHEN_STARTED", "CounterScene>NigiriAquariumScene"}},
             {"the nigiri kitchen", Do(API::GoToNextScene),
              {ST::CounterScene, ST::NigiriAquariumScene, ST::NigiriKitchenScene},
              {"NigiriAquariumScene>NigiriKitchenScene"}},
             {"the kitchen closes the aquarium below", Do(API::UnloadPrevStackedScene),
              {ST::CounterScene, ST::NigiriKitchenScene}, {}},
         })},
    };
    for (const auto& s : scenarios) {
        SCOPED_TRACE(s.name);
        RunScenario(s.steps);
    }
}

TEST(SceneFlow, ARequestFromACoveredSceneWaitsUntilItIsCurrentAgain) {
    rt::testing::World world;
    SceneFlow flow(world);
    // Two moves: splash to start, then start to counter.
    for (int i = 0; i < 2; ++i) {
        flow.Request(API::GoToNextScene);
        flow.Settle();
    }
    // Taken while the counter is current and used again after the dialog closes. The pointer stays
    // good because the counter remains loaded under the dialog.
    rt::Component* counter = SceneFlow::CallerIn(ST::CounterScene);
    flow.Request(API::PushScene, Push(ST::ConfirmDialog));
    flow.Settle();
    // Has no effect while the dialog is on top. The same request is sent again after the pop, and
    // that one opens the kitchen.
    StateManager::Instance()->Request(API::GoToNextScene, counter, Kitchen(KT::Maki));
    flow.Settle();
    EXPECT_EQ(SceneFlow::History(), (std::vector<ST>{ST::CounterScene, ST::ConfirmDialog}));

    flow.Request(API::PopScene);
    flow.Settle();
    StateManager::Instance()->Request(API::GoToNextScene, counter, Kitchen(KT::Maki));
    flow.Settle();
    EXPECT_EQ(SceneFlow::History(), (std::vector<ST>{ST::CounterScene, ST::MakiKitchenScene}));
}

TEST(SceneFlow, OnlyOneLoadIsInFlight) {
    rt::testing::World world;
    SceneFlow flow(world);
    flow.Request(API::GoToNextScene);
    flow.Settle();
    flow.Request(API::GoToNextScene);
    // Sent with no step in between, so it arrives while the counter is still loading and must not
    // start a second load.
    flow.Request(API::GoToNextScene);
    EXPECT_EQ(StateManager::Instance()->sceneStateLogic().LoadingScenes(), (std::vector<ST>{ST::CounterScene}));
    flow.Settle();
    EXPECT_EQ(SceneFlow::History(), (std::vector<ST>{ST::CounterScene}));
    // Counts the open scenes themselves, as a second copy of the counter need not show in the
    // history.
    int counters = 0;
    for (int i = 0; i < rt::SceneManager::sceneCount(); ++i)
        counters += rt::SceneManager::GetSceneAt(i)->name() == "Counter" ? 1 : 0;
    EXPECT_EQ(counters, 1);
}

TEST(SceneFlow, AFailedArchiveLoadLeavesTheAppAbleToMoveOn) {
    rt::testing::World world;
    SceneFlow flow(world);
    flow.Request(API::GoToNextScene);
    flow.Settle();
    // Removes the archive from the cache as well as from the server folder; a cached copy could
    // otherwise still satisfy the load.
    flow.SetCounterArchiveMissing(true);
    flow.events.clear();
    // The table is there for the check below that a failed load also drops the parameters kept for
    // its destination.
    flow.Request(API::GoToNextScene, TransitionParam{{"BgmClip", std::string("theme")}});
    flow.Settle();
    EXPECT_EQ(SceneFlow::History(), (std::vector<ST>{ST::StartScene}));
    // The error is the sole entry: the current scene never changed, so there is no "Old>New" line.
    EXPECT_EQ(flow.events, (Events{"ASSET_BUNDLE_LOADING_ERROR"}));
    auto& logic = StateManager::Instance()->sceneStateLogic();
    EXPECT_TRUE(logic.LoadingScenes().empty());
    EXPECT_EQ(logic.GetCurrentRequestedAssetBundleScene(), ST::Invalid);
    EXPECT_EQ(logic.GetTransitionParam(ST::CounterScene), nullptr);
    EXPECT_EQ(rt::SceneManager::State().GetSceneByBuildIndex(static_cast<int>(ST::Loading)), nullptr);

    // The start scene's answer to the error is to reload itself; then the game goes on.
    flow.SetCounterArchiveMissing(false);
    flow.events.clear();
    flow.Request(API::ReloadCurrentScene);
    flow.Settle();
    // A reload is reported as a change from the scene type to itself.
    EXPECT_EQ(flow.events, (Events{"StartScene>StartScene"}));
    flow.Request(API::GoToNextScene);
    flow.Settle();
    EXPECT_EQ(SceneFlow::History(), (std::vector<ST>{ST::CounterScene}));
}

// Follows the tables through a reload, a move, a push, a cancel and a replay. A table is stored
// under its destination, and the scene that has become current reads it.
TEST(SceneFlow, ParameterTablesTravelToTheDestinationAndSurviveAReload) {
    rt::testing::World world;
    SceneFlow flow(world);
    flow.Request(API::GoToNextScene);
    flow.Settle();
    flow.Request(API::ReloadCurrentScene, TransitionParam{{"BgmClip", std::string("start-reload")}});
    flow.Settle();
    const TransitionParam* start = StateManager::Instance()->GetTransitionParam(SceneFlow::Current());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(*ParamValue<std::string>(*start, "BgmClip"), "start-reload");

    flow.Request(API::GoToNextScene, TransitionParam{{"BgmClip", std::string("counter")}});
    flow.Settle();
    TransitionParam kitchen = Kitchen(KT::Gunkan);
    // Adds a second key to the table that already holds KitchenType, to show that the two arrive
    // together.
    kitchen["BgmClip"] = std::string("sea");
    flow.Request(API::GoToNextScene, kitchen);
    flow.Settle();
    const TransitionParam* got = StateManager::Instance()->GetTransitionParam(SceneFlow::Current());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(*ParamValue<std::string>(*got, "BgmClip"), "sea");
    EXPECT_EQ(*ParamValue<KT>(*got, "KitchenType"), KT::Gunkan);

    // Cancel back to the counter, play to the ending, and replay with a new table.
    flow.Request(API::GoBackToPrevScene);
    flow.Settle();
    // Cancelling the kitchen discards its table along with the scene.
    EXPECT_EQ(StateManager::Instance()->sceneStateLogic().GetTransitionParam(ST::GunkanKitchenScene), nullptr);
    // Without this marker the counter would ignore the reload request that follows.
    StateManager::Instance()->RequestPushSubScene(ST::CounterScene, ST::EndingScene);
    flow.Request(API::ReloadCurrentScene, TransitionParam{{"BgmClip", std::string("replay")}});
    flow.Settle();
    EXPECT_EQ(SceneFlow::History(), (std::vector<ST>{ST::CounterScene}));
    const TransitionParam* replay = StateManager::Instance()->GetTransitionParam(SceneFlow::Current());
    ASSERT_NE(replay, nullptr);
    // The new table has taken the place of the one the counter got on its first visit, whose
    // BgmClip was "counter".
    EXPECT_EQ(*ParamValue<std::string>(*replay, "BgmClip"), "replay");
}

TEST(SceneFlow, SubSceneMarkers) {
    rt::testing::World world;
    SceneFlow flow(world);
    auto* state = StateManager::Instance();
    EXPECT_FALSE(state->RequestPushSubScene(ST::CounterScene, ST::EndingScene));  // no counter yet
    for (int i = 0; i < 2; ++i) {
        flow.Request(API::GoToNextScene);
        flow.Settle();
    }
    // The album is a scene to be pushed and is not accepted as a marker on the counter.
    EXPECT_FALSE(state->RequestPushSubScene(ST::CounterScene, ST::CollectionsScene));
    EXPECT_TRUE(state->RequestPushSubScene(ST::CounterScene, ST::EndingScene));
    // The ending marker cannot be popped; the next check finds it still set. In the replay
    // scenario it goes when the counter is reloaded.
    EXPECT_FALSE(state->RequestPopSubScene(ST::CounterScene, ST::EndingScene));
    EXPECT_EQ(state->GetCurrentSubSceneOfScene(ST::CounterScene), ST::EndingScene);
    // The start scene was replaced on the way to the counter, and asking about it gives Invalid.
    EXPECT_EQ(state->GetCurrentSubSceneOfScene(ST::StartScene), ST::Invalid);
}

TEST(SceneFlow, LoadsAreReportedToAnalytics) {
    rt::testing::World world;
    std::vector<std::string> loaded;
    // Added before SceneFlow is made, because its constructor already loads the splash scene and
    // that report would be missed.
    rt::Analytics::AddListener([&](const nlohmann::json& e) {
        if (e["event"] == "OnSceneLoaded") loaded.push_back(e["scene_name"]);
    });
    SceneFlow flow(world);
    flow.Request(API::GoToNextScene);
    flow.Settle();
    flow.Request(API::GoToNextScene);
    flow.Settle();
    // The counter comes from an archive, so the Loading scene is reported ahead of it, while the
    // built-in start scene loads directly. These are the names of the scenes, not of the SceneType
    // values as in the test below.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Splash", "Start", "Loading", "Counter"}));
}

TEST(AnalyticsLogger, ReportsTheSubSceneOrTheSceneThePlayerLeftFrom) {
    rt::testing::World world;
    std::vector<std::string> reported;
    rt::Analytics::AddListener([&](const nlohmann::json& e) {
        if (e["event"] == "OnApplicationPause") reported.push_back(e["scene_name"]);
    });
    SceneFlow flow(world);
    // Pauses and resumes in one go. Three calls give three entries below, so resuming adds none.
    auto pause = [] {
        rt::Application::SetPaused(true);
        rt::Application::SetPaused(false);
    };
    pause();
    for (int i = 0; i < 2; ++i) {
        flow.Request(API::GoToNextScene);
        flow.Settle();
    }
    flow.Request(API::GoToNextScene, Kitchen(KT::Gunkan));
    flow.Settle();
    pause();
    flow.Request(API::GoBackToPrevScene);
    flow.Settle();
    StateManager::Instance()->RequestPushSubScene(ST::CounterScene, ST::EndingScene);
    pause();
    // The last pause happens on the counter with the ending marker set, and the marker is reported
    // in place of the scene.
    EXPECT_EQ(reported, (std::vector<std::string>{"SplashScene", "GunkanKitchenScene", "EndingScene"}));
}

TEST(CustomerRotation, ARoundHasSixDifferentCustomers) {
    // The order depends on the seed, so several are tried; a single one could give six different
    // customers by luck.
    for (uint64_t seed : {1u, 2u, 3u, 99u}) {
        SCOPED_TRACE(seed);
        rt::testing::World world(seed);
        auto* state = StateManager::Instance();
        state->ResetCustomers();
        const auto& list = state->Customers();
        ASSERT_EQ(list.size(), 6u);
        std::set<AppConst::CharacterType> distinct(list.begin(), list.end());
        EXPECT_EQ(distinct.size(), 6u);
        EXPECT_EQ(distinct.count(AppConst::CharacterType::None), 0u);
        for (auto c : list) {
            // Six are drawn from the seven values 1 to 7, so one character sits out each round.
            EXPECT_GE(static_cast<int>(c), 1);
            EXPECT_LE(static_cast<int>(c), 7);
        }
        // The index stays at -1 until somebody has come in, yet GetCurrentCustomer already answers
        // with the first of the list.
        EXPECT_EQ(state->CurrentCustomerIndex(), -1);
        EXPECT_EQ(state->GetCurrentCustomer(), list.front());
        EXPECT_TRUE(state->IsFirstCustomer(list.front()));
        EXPECT_TRUE(state->IsLastCustomer(list.back()));
        EXPECT_FALSE(state->IsLastCustomer(list.front()));
    }
}

TEST(CustomerRotation, TheRotationFollowsTheSeed) {
    std::vector<AppConst::CharacterType> first, again;
    {
        // This world ends before the next one begins, and the list is copied out of it, so two
        // equal lists come from the seed and not from state carried over.
        rt::testing::World world(7);
        StateManager::Instance()->ResetCustomers();
        first = StateManager::Instance()->Customers();
    }
    rt::testing::World world(7);
    StateManager::Instance()->ResetCustomers();
    again = StateManager::Instance()->Customers();
    EXPECT_EQ(first, again);
}

TEST(CustomerRotation, CustomersComeInOneByOne) {
    rt::testing::World world;
    auto* state = StateManager::Instance();
    int changes = 0;
    EventManager::Instance()->StartListening(AppConst::EVENT_ON_CUSTOMER_CHANGED, [&] { ++changes; });
    state->ResetCustomers();
    // A copy, to compare with as the round moves on.
    const auto list = state->Customers();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(state->CanNewCustomerComeIn());
        // With i customers in, the index is i - 1 and the next one is list[i]. OnCustomerChanged
        // then makes that one current: for i = 0 the index goes from -1 to 0.
        EXPECT_EQ(state->GetNextCustomer(), list[static_cast<size_t>(i)]);
        state->OnCustomerChanged();
        EXPECT_EQ(state->GetNumberOfCustomersCameIn(), i + 1);
        EXPECT_EQ(state->GetCurrentCustomer(), list[static_cast<size_t>(i)]);
        state->OnCustomerStartGoOut();
        // Turns true when the sixth customer starts to leave, not when the sixth comes in.
        EXPECT_EQ(state->IsAllCustomersWentOut, i == 5);
    }
    EXPECT_EQ(changes, 6);
    EXPECT_FALSE(state->CanNewCustomerComeIn());
    EXPECT_EQ(state->GetNextCustomer(), AppConst::CharacterType::None);
    // A seventh call is ignored: no event is sent and the index stays on the last slot, 5.
    state->OnCustomerChanged();
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(state->CurrentCustomerIndex(), 5);

    // A new round starts over.
    state->ResetCustomers();
    EXPECT_FALSE(state->IsAllCustomersWentOut);
    EXPECT_EQ(state->CurrentCustomerIndex(), -1);
}

TEST(CustomerRotation, ReplaceNextCustomer) {
    rt::testing::World world;
    auto* state = StateManager::Instance();
    EXPECT_EQ(state->GetCurrentCustomer(), AppConst::CharacterType::None);  // before any round
    state->ResetCustomers();
    // Nobody has come in yet, so the next customer is slot 0 and that is the one replaced.
    state->ReplaceNextCustomer(AppConst::CharacterType::Alien);
    EXPECT_EQ(state->GetNextCustomer(), AppConst::CharacterType::Alien);
    // Brings the index from -1 to 5, the last slot, so there is no next customer left to replace.
    for (int i = 0; i < 6; ++i) state->OnCustomerChanged();
    const auto before = state->Customers();
    state->ReplaceNextCustomer(AppConst::CharacterType::Cat);  // past the end: nothing
    EXPECT_EQ(state->Customers(), before);
}

TEST(CustomerRotation, TheFirstRoundEndIsRemembered) {
    rt::testing::World world;
    auto* state = StateManager::Instance();
    EXPECT_FALSE(state->IsCustomerFirstRoundEnded());
    // A stored value other than 1 does not count as ended; 1 is what SetCustomerFirstRoundEnd
    // writes.
    rt::PlayerPrefs::SetInt(AppConst::PREFS_CUSTOMER_FIRST_ROUND_END, 2);
    EXPECT_FALSE(state->IsCustomerFirstRoundEnded());
    state->SetCustomerFirstRoundEnd();
    EXPECT_TRUE(state->IsCustomerFirstRoundEnded());
    EXPECT_EQ(rt::PlayerPrefs::GetInt(AppConst::PREFS_CUSTOMER_FIRST_ROUND_END), 1);
}

}  // namespace
}  // namespace sushi::testing
