/*
 * Plays the way from the splash scene through the start scene to the archive scenes, and checks
 * the current scene, the reference counts, the cache and the error events afterwards. Game
 * publishes content, starts a launch, waits for its content update and moves on to the start
 * scene; a test then sends requests and runs frames until Settle() or a condition of its own
 * holds. Scene, bundle and cache state is reached through static calls and singletons, so it is
 * read while a launch is alive. Faults and cache changes go in before the request that should meet
 * them.
 */
#include <gtest/gtest.h>

#include "game/app/AppConfig.h"
#include "game/app/DeviceUtils.h"
#include "game/content/ABSceneLoader.h"
#include "game/content/AssetBundleManager.h"
#include "tests/game/content/ContentFixture.h"
#include "tests/game/flow/SceneFlowHarness.h"

using namespace sushi;
using namespace sushi::testing;
using Fault = rt::testing::TestHttpServer::Fault;

namespace {

// The enum value of the Loading state is also the scene's build index, so one constant serves both
// for looking the scene up and for loading it.
constexpr int kLoading = static_cast<int>(ST::Loading);

bool LoadingOpen() { return rt::SceneManager::State().GetSceneByBuildIndex(kLoading) != nullptr; }
// Matches by prefix, so an object whose name carries a suffix is found too, and so is any other
// object whose name merely begins the same way.
bool Exists(const std::string& name) {
    for (rt::GameObject* go : rt::Object::FindAllOfType<rt::GameObject>())
        if (go->name().starts_with(name)) return true;
    return false;
}
// Gives a count and not a yes or no, because the tests have to tell one report from two.
int ErrorEvents(const std::vector<std::string>& events) {
    return static_cast<int>(std::count(events.begin(), events.end(), "LOADING_ERROR"));
}

// A game on loopback content: the splash scene, then the start scene, from which archive
// scenes are asked for as the start scene asks for them.
struct Game {
    // Declared before the server, whose initialiser reads content.root.
    ServerContent content;
    rt::testing::TestHttpServer server{content.root};
    fs::path data = MakeTempDir("data");
    // Optional so that the constructor can run earlier launches first, and so that a test can end
    // this launch while the server and the data directory live on.
    std::optional<Launch> launch;
    std::vector<std::string> events;

    // `before` runs earlier launches over the same data directory.
    explicit Game(const std::function<void(Game&)>& before = {}) {
        content.Standard();
        // Gives a minimal scene to each table row that Standard() did not cover, so that it has an
        // archive to open. The ".ld" lookup recognises rows stored by variant: nigiri_scene is
        // found as nigiri_scene.ld and is not added again without a suffix.
        for (const auto& [type, row] : AppConst::ABScenes)
            if (!content.Find(row.ABFielName) && !content.Find(row.ABFielName + ".ld"))
                content.Put(row.ABFielName, {{row.ABSceneName + ".json", SceneJson(row.ABSceneName, row.ABSceneName)}});
        content.Publish();
        // Runs once the content is published and before this game's own launch exists, so launches
        // made in here must have ended when it returns.
        if (before) before(*this);
        launch.emplace(data, server.Url());
        // The callback writes to events through this, so the Game object must stay in place for as
        // long as its launch can raise events.
        EventManager::Instance()->StartListening(AppConst::EVENT_ASSET_BUNDLE_LOADING_ERROR,
                                                 [this] { events.push_back("LOADING_ERROR"); });
        // The splash scene starts the launch's content update.
        EXPECT_TRUE(launch->RunUntil([this] { return !launch->finished.empty(); }));
        // ASSERT macros cannot be used in a constructor. A failure here is recorded, but the test
        // body still runs.
        EXPECT_EQ(launch->finished, std::vector<bool>{false});
        Request(API::GoToNextScene);  // splash → start
        Settle();
        EXPECT_EQ(StateManager::Instance()->GetCurrentScene(), ST::StartScene);
    }
    ~Game() {
        // The launch has to end before its data directory is removed from under it.
        launch.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    void Request(API api, std::optional<TransitionParam> p = std::nullopt) {
        StateManager::Instance()->Request(api, SceneFlow::Current(), std::move(p));
    }
    // Waits until no scene is loading or requested, the Loading scene is closed and the loader's
    // helper objects are gone. A failed or cancelled load settles as well, so a test still has to
    // check which scene is current. Before a load has begun the condition may already hold.
    bool Settle() {
        return launch->RunUntil([] {
            auto& logic = StateManager::Instance()->sceneStateLogic();
            return logic.LoadingScenes().empty() && logic.GetCurrentRequestedAssetBundleScene() == ST::Invalid &&
                   !LoadingOpen() && !AssetBundleManager::isProcessing() && !Exists("Loading") &&
                   !Exists("AssetBundleManager");
        });
    }
    rt::testing::World& world() { return launch->world; }
};

}  // namespace

TEST(SceneLoader, TheCounterOpensSingleFromTheStartSceneAndTheLoaderCleansUp) {
    Game game;
    bool sawLoading = false;
    // Taken after the start-up update, so an equal count at the end shows that opening the scene
    // sent no request.
    const size_t updateRequests = game.server.RequestCount();
    game.Request(API::GoToNextScene);
    ASSERT_TRUE(game.launch->RunUntil([&] {
        // Remembers a sighting on any frame, since Loading may open and close again before the
        // test looks at the result.
        sawLoading = sawLoading || LoadingOpen();
        return StateManager::Instance()->GetCurrentScene() == ST::CounterScene;
    }));
    EXPECT_TRUE(sawLoading);
    ASSERT_TRUE(game.Settle());
    rt::Scene* counter = rt::SceneManager::GetSceneByName("Counter");
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->isArchiveScene());
    EXPECT_EQ(counter->roots().front()->name(), "CounterRoot");
    // The counter replaces the start scene, whereas the kitchens are opened on top of the counter.
    EXPECT_EQ(rt::SceneManager::GetSceneByName("Start"), nullptr);
    EXPECT_FALSE(Exists("Loading"));
    EXPECT_FALSE(Exists("AssetBundleManager"));
    EXPECT_EQ(SceneFlow::History(), (std::vector<ST>{ST::CounterScene}));
    // Its sounds stay open for the scene; the manifest stays open for the run.
    EXPECT_EQ(AssetBundleManager::ReferenceCount("counter_scene"), 0);
    EXPECT_EQ(AssetBundleManager::ReferenceCount("counter_audios"), 1);
    EXPECT_GE(AssetBundleManager::ReferenceCount("Linux"), 1);
    EXPECT_EQ(DeviceUtils::SleepTimeout(), DeviceUtils::NEVER_SLEEP);  // the screen stays awake
    EXPECT_EQ(ErrorEvents(game.events), 0);
    // Everything came from the cache the update filled.
    EXPECT_EQ(game.server.RequestCount(), updateRequests);
}

// Killed after the new manifest came and before its archives; the server changes again
// before the next launch, which must not play from the manifest nobody finished.
TEST(SceneLoader, ALaunchAfterAnUpdateKilledPastItsManifestAsksForTheManifestAgain) {
    Game game([](Game& g) {
        { Launch first(g.data, g.server.Url()); ASSERT_TRUE(first.Update()); }
        g.content.Put("counter_scene", {{"Counter.json", SceneJson("Counter", "SecondCounter")}}, {"counter_audios"});
        g.content.Publish();
        g.server.SetStallSeconds(30);
        g.server.SetFault("/quillamber/assets/v6/Linux/counter_scene", Fault::Stall);
        {
            Launch killed(g.data, g.server.Url());
            ASSERT_TRUE(AssetBundleUpdateManager::Instance()->StartUpdateAssetBundle());
            // Two stored manifests are version 1's and the newly fetched one. As counter_scene
            // hangs, the kill falls between the manifest's arrival and the end of its archives.
            ASSERT_TRUE(killed.RunUntil([] { return Launch::Cache()->VersionCount("main_manifest") == 2; }));
            EXPECT_TRUE(killed.finished.empty());
        }  // the process goes mid-update
        g.server.ClearFaults();
        // The manifest left in the cache now describes the second counter while the server offers
        // the third, so the root's name at the end tells which manifest was played.
        g.content.Put("counter_scene", {{"Counter.json", SceneJson("Counter", "ThirdCounter")}}, {"counter_audios"});
        g.content.Publish();
    });
    // The first launch made version 1 and this game's own update version 2; the killed one
    // advanced nothing.
    EXPECT_EQ(Launch::LocalVersion(), 2);
    game.Request(API::GoToNextScene);
    ASSERT_TRUE(game.launch->RunUntil([] { return StateManager::Instance()->GetCurrentScene() == ST::CounterScene; }));
    ASSERT_TRUE(game.Settle());
    rt::Scene* counter = rt::SceneManager::GetSceneByName("Counter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->roots().front()->name(), "ThirdCounter");
    EXPECT_EQ(ErrorEvents(game.events), 0);
    // Both older manifests have been pruned: version 1's and the one left by the killed launch.
    EXPECT_EQ(Launch::Cache()->VersionCount("main_manifest"), 1);
}

TEST(SceneLoader, AKitchenOpensAdditiveOverTheCounterAndLoadingCloses) {
    Game game;
    game.Request(API::GoToNextScene);
    ASSERT_TRUE(game.Settle());
    game.Request(API::GoToNextScene, Kitchen(KT::Gunkan));
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(StateManager::Instance()->GetCurrentScene(), ST::GunkanKitchenScene);
    // The counter being open as well is what shows the additive load; a single load would have
    // closed it.
    EXPECT_NE(rt::SceneManager::GetSceneByName("Counter"), nullptr);
    EXPECT_NE(rt::SceneManager::GetSceneByName("Gunkan"), nullptr);
    EXPECT_FALSE(LoadingOpen());
}

TEST(SceneLoader, AVariantSceneOpensFromTheDevicesVariant) {
    Game game;
    game.Request(API::GoToNextScene);
    ASSERT_TRUE(game.Settle());
    game.Request(API::GoToNextScene, Kitchen(KT::Nigiri));  // the aquarium first
    ASSERT_TRUE(game.Settle());
    // No kitchen is passed this time, yet the flow goes on from the aquarium to the nigiri kitchen
    // asked for before.
    game.Request(API::GoToNextScene);
    ASSERT_TRUE(game.Settle());
    rt::Scene* nigiri = rt::SceneManager::GetSceneByName("Nigiri");
    ASSERT_NE(nigiri, nullptr);
    // The root's name carries the variant, for example "Nigiri_sd", so a scene opened from the
    // wrong archive would show here.
    EXPECT_EQ(nigiri->roots().front()->name(), "Nigiri_" + Launch::Variant());
    EXPECT_EQ(ErrorEvents(game.events), 0);
}

TEST(SceneLoader, OpeningASceneWhileTheUpdateRunsCancelsTheUpdate) {
    Game game;
    game.server.SetStallSeconds(20);
    game.content.Put("counter_audios", {{"clips/bell.txt", "dong"}});  // something to fetch
    game.content.Publish();
    game.server.SetFault("/quillamber/assets/v6/Linux/counter_audios", Fault::Stall);
    std::vector<bool> finished;
    ASSERT_TRUE(AssetBundleUpdateManager::Instance()->StartUpdateAssetBundle());
    // The scene is requested only once the update is really at work; earlier there would be
    // nothing to cancel.
    ASSERT_TRUE(game.launch->RunUntil([] { return AssetBundleManager::isProcessing(); }));
    game.world().Step(3);
    game.Request(API::GoToNextScene);
    // The first entry came from the start-up update in Game's constructor, so the second belongs
    // to the update cancelled here.
    ASSERT_TRUE(game.launch->RunUntil([&] { return !game.launch->finished.empty() && game.launch->finished.size() >= 2; }));
    EXPECT_EQ(game.launch->finished.back(), false);  // the content was in place: no error to show
    EXPECT_TRUE(AssetBundleUpdateManager::Instance()->IsInitialContentDownloadDone());
    // The stall is lifted only after the update has reported its end, so that end cannot have come
    // from a completed download.
    game.server.ClearFaults();
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(StateManager::Instance()->GetCurrentScene(), ST::CounterScene);
    EXPECT_EQ(ErrorEvents(game.events), 0);
}

TEST(SceneLoader, AMissingArchiveReportsToTheStateMachineFirstThenPublishesOnce) {
    Game game;
    game.server.SetFault("/quillamber/assets/v6/Linux/counter_scene", Fault::NotFound);
    Launch::Cache()->RemoveAllVersions("counter_scene");  // the loader must fetch it
    // Written here so that the HasKey() check further down tests a removal and not a key that was
    // never set.
    rt::PlayerPrefs::SetInt(AppConst::PREFS_KEY_INITIAL_CONTENT_DOWNLOAD_DONE, 1);
    // A setting of the test's own makes a restored value distinguishable from the NEVER_SLEEP that
    // is in force after a successful load.
    DeviceUtils::SetSleepTimeout(30);
    // The start scene answers the error by reloading itself: that must not be refused.
    bool requestClearedAtEvent = false;
    EventManager::Instance()->StartListening(AppConst::EVENT_ASSET_BUNDLE_LOADING_ERROR, [&] {
        // Sampled inside the event on purpose. After Settle() the request is cleared in either
        // order, so a later look could not show whether the state machine was told before the
        // event was published.
        requestClearedAtEvent = StateManager::Instance()->GetCurrentRequestedAssetBundleScene() == ST::Invalid &&
                                StateManager::Instance()->sceneStateLogic().LoadingScenes().empty();
        game.Request(API::ReloadCurrentScene);
    });
    // Drops the start-up messages, so the check for a refused request covers this load and the
    // reload alone.
    game.world().log().Clear();
    game.Request(API::GoToNextScene);
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(ErrorEvents(game.events), 1);
    EXPECT_TRUE(requestClearedAtEvent);
    EXPECT_FALSE(game.world().log().Contains("another scene is already loading"));
    EXPECT_EQ(StateManager::Instance()->GetCurrentScene(), ST::StartScene);
    // A failed load takes the done mark back, in the manager and in the prefs, unlike a cancelled
    // load, which leaves it standing.
    EXPECT_FALSE(AssetBundleUpdateManager::Instance()->IsInitialContentDownloadDone());
    EXPECT_FALSE(rt::PlayerPrefs::HasKey(AppConst::PREFS_KEY_INITIAL_CONTENT_DOWNLOAD_DONE));
    EXPECT_FALSE(Launch::Cache()->IsCached("counter_scene"));
    EXPECT_TRUE(Launch::Cache()->IsCached("counter_audios")) << "what did not fail stays cached";
    EXPECT_EQ(DeviceUtils::SleepTimeout(), 30);            // the sleep setting is back
    EXPECT_FALSE(Exists("Loading"));
    EXPECT_FALSE(LoadingOpen());
}

// A cached archive changed on disk fails its scene; the next launch fetches that one again,
// not the whole content.
TEST(SceneLoader, ATamperedCachedArchiveIsTheOnlyOneFetchedAgain) {
    struct Case { const char* what; std::string bytes; };
    // The two cases fail at different depths: the first cannot be opened as an archive, while the
    // second opens but holds scene JSON that does not parse.
    const Case cases[] = {
        {"not a zip", std::string(5000, 'x')},
        {"a zip with a broken scene", MakeZip({{"Counter.json", "{\"name\": broken"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        const rt::Hash128 hash = game.content.Find("counter_scene")->hash;
        auto path = Launch::Cache()->PathOf("counter_scene", hash);
        ASSERT_TRUE(path);
        // Overwrites the file in place under its existing hash, so the archive still has its entry
        // in the cache while its bytes no longer fit it.
        ASSERT_TRUE(rt::WriteFileAtomic(*path, c.bytes));
        game.Request(API::GoToNextScene);
        ASSERT_TRUE(game.Settle());
        EXPECT_EQ(ErrorEvents(game.events), 1);
        EXPECT_FALSE(Launch::Cache()->IsCached("counter_scene"));

        // Ends this launch before the next one starts over the same data directory. Game still
        // owns the server and the directory, so both remain usable.
        game.launch.reset();
        const size_t before = game.server.RequestCount();
        Launch next(game.data, game.server.Url());
        ASSERT_TRUE(next.RunUntil([&] { return !next.finished.empty(); }));
        EXPECT_EQ(next.finished, std::vector<bool>{false});
        std::vector<std::string> asked;
        for (size_t i = before; i < game.server.Requests().size(); ++i) asked.push_back(game.server.Requests()[i].path);
        // The order counts as well: the manifest comes first, then the one damaged archive. Any
        // other archive in the list would mean that good content was thrown away.
        EXPECT_EQ(asked, (std::vector<std::string>{"/quillamber/assets/v6/Linux/Linux",
                                                   "/quillamber/assets/v6/Linux/counter_scene"}));
        // The content was not published anew, so the replacement arrives under the same hash.
        EXPECT_TRUE(Launch::Cache()->IsVersionCached("counter_scene", hash));
    }
}

TEST(SceneLoader, ACancelledLoadClearsTheRequestAndReportsNothing) {
    Game game;
    game.server.SetStallSeconds(20);
    game.server.SetFault("/quillamber/assets/v6/Linux/counter_scene", Fault::Stall);
    Launch::Cache()->RemoveAllVersions("counter_scene");  // the loader must fetch it
    game.Request(API::GoToNextScene);
    // The cancel has to meet a download under way, which the stall keeps open; without waiting it
    // could come before the loader has begun.
    ASSERT_TRUE(game.launch->RunUntil([] { return AssetBundleManager::DownloadsInFlight() > 0; }));
    game.world().Step(5);
    AssetBundleManager::CancelLoading();
    ASSERT_TRUE(game.Settle());
    // A cancel is not a failure: no event is raised, the done mark stays and the rest of the cache
    // is left alone.
    EXPECT_EQ(ErrorEvents(game.events), 0);
    EXPECT_EQ(StateManager::Instance()->GetCurrentRequestedAssetBundleScene(), ST::Invalid);
    EXPECT_TRUE(StateManager::Instance()->sceneStateLogic().LoadingScenes().empty());
    EXPECT_EQ(StateManager::Instance()->GetCurrentScene(), ST::StartScene);
    EXPECT_TRUE(AssetBundleUpdateManager::Instance()->IsInitialContentDownloadDone());
    EXPECT_TRUE(Launch::Cache()->IsCached("counter_audios"));  // no cache reset
    // The app can move on afterwards.
    game.server.ClearFaults();
    game.Request(API::GoToNextScene);
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(StateManager::Instance()->GetCurrentScene(), ST::CounterScene);
}

TEST(SceneLoader, LoadingWithoutARequestEndsAtOnceWithoutTouchingTheContent) {
    Game game;
    // Names taken before the load, to be compared with the cache afterwards.
    const auto cached = Launch::Cache()->ArchiveNames();
    // Opens Loading directly and not through StateManager, so the loader starts with no scene
    // requested.
    rt::SceneManager::LoadSceneAsync(kLoading, rt::LoadSceneMode::Additive);
    // Settle() would hold straight away here, since nothing has been requested. Waiting for
    // Loading to open first makes sure the loader has had its turn.
    ASSERT_TRUE(game.launch->RunUntil([] { return LoadingOpen(); }));
    ASSERT_TRUE(game.Settle());
    EXPECT_TRUE(game.world().log().Contains(rt::LogLevel::Error, "missing param sceneName:, sceneAssetBundle:"));
    EXPECT_EQ(ErrorEvents(game.events), 0);
    EXPECT_TRUE(AssetBundleUpdateManager::Instance()->IsInitialContentDownloadDone());
    EXPECT_EQ(Launch::Cache()->ArchiveNames(), cached);
    EXPECT_FALSE(AssetBundleManager::isProcessing());
    // The app is not stuck: the counter still opens.
    game.Request(API::GoToNextScene);
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(StateManager::Instance()->GetCurrentScene(), ST::CounterScene);
}

TEST(SceneLoader, AQuickLoadNeverShowsTheBackground) {
    Game game;
    bool shown = false;
    game.Request(API::GoToNextScene);
    ASSERT_TRUE(game.launch->RunUntil([&] {
        // Looks on every frame until the counter is current, because the loader comes and goes
        // with Loading. A frame without a loader or a background counts as not shown.
        if (auto* loader = rt::FindObjectOfType<ABSceneLoader>(true))
            if (auto* bg = loader->background.get()) shown = shown || bg->enabled();
        return StateManager::Instance()->GetCurrentScene() == ST::CounterScene;
    }));
    EXPECT_FALSE(shown);
}

// The game's own baked content over the default file:// address: the launch's update brings it
// in, and the counter and a kitchen (with the kitchens' shared archive) open through Loading.
TEST(SceneLoader, TheBakedContentPlaysFromTheDefaultAddress) {
    const fs::path data = MakeTempDir("data");
    {
        // Scoped so that the launch has ended before its data directory is removed below.
        Launch launch(data, AppConfig::DefaultContentBaseUrl());
        ASSERT_TRUE(launch.RunUntil([&] { return !launch.finished.empty(); }));
        EXPECT_EQ(launch.finished, std::vector<bool>{false});
        const auto figures = AssetBundleUpdateManager::Instance()->GetDownloadFigures();
        EXPECT_EQ(figures.archivesDone, figures.archivesTotal);
        EXPECT_TRUE(Launch::Cache()->IsCached("kitchen_common"));
        EXPECT_TRUE(Launch::Cache()->IsCached("nigiri_scene." + Launch::Variant()));
        auto request = [](std::optional<TransitionParam> p = std::nullopt) {
            StateManager::Instance()->Request(API::GoToNextScene, SceneFlow::Current(), std::move(p));
        };
        // A looser condition than Game::Settle(): it looks neither at the requested scene nor for
        // a leftover Loading object.
        auto idle = [] {
            return StateManager::Instance()->sceneStateLogic().LoadingScenes().empty() && !LoadingOpen() &&
                   !AssetBundleManager::isProcessing() && !Exists("AssetBundleManager");
        };
        request();  // splash → start
        ASSERT_TRUE(launch.RunUntil(idle));
        request();  // start → counter, as the start button asks
        // The current scene is awaited before idle, because idle may still hold on the frames
        // before the load begins.
        ASSERT_TRUE(launch.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == ST::CounterScene; }));
        ASSERT_TRUE(launch.RunUntil(idle));
        rt::Scene* counter = rt::SceneManager::GetSceneByName("Counter");
        ASSERT_NE(counter, nullptr);
        // Until the counter's own content calls, a stand-in of that scene asks for the kitchen.
        rt::GameObject* caller = counter->rootCount() > 0 ? counter->roots().front() : rt::GameObject::Create("Caller", counter);
        StateManager::Instance()->Request(API::GoToNextScene, caller->transform(), Kitchen(KT::Maki));
        ASSERT_TRUE(launch.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == ST::MakiKitchenScene; }));
        ASSERT_TRUE(launch.RunUntil(idle));
        // Nothing keeps the scene's archive open once the kitchen has been loaded from it, in
        // contrast to counter_audios, which stays referenced while the counter is open.
        EXPECT_EQ(AssetBundleManager::ReferenceCount("maki_scene"), 0);
        EXPECT_EQ(AssetBundleManager::ReferenceCount("kitchen_common"), 0);  // released with the scene's archive
        // The log is not cleared in this test, so the count covers the whole launch: the update,
        // both archive scenes and the steps between them.
        EXPECT_EQ(launch.world.log().Count(rt::LogLevel::Error), 0);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}
