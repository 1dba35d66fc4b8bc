/*
 * Checks the order of scene events and the state left after loads and unloads. The fixture
 * registers three small scenes, each with one root object, and writes object and scene
 * notifications into one shared list, so a test can compare the exact sequence. Boot opens S0;
 * later loads are carried out by a following Step, so the tests request, step and then look. Some
 * tests clear the list after Boot to see just the events of their own request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Engine.h"
#include "runtime/scene/SceneManager.h"
#include "tests/support/World.h"

namespace {

// Global because Marker objects made inside scene builders have no other link to the test; SetUp
// empties it so that tests do not see each other's events.
std::vector<std::string> g_events;

class Marker : public rt::Behaviour {
protected:
    void Awake() override { g_events.push_back("awake:" + gameObject()->name()); }
    void OnDestroy() override { g_events.push_back("destroy:" + gameObject()->name()); }
};

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        auto& s = world.engine().Scenes();
        for (int i = 0; i < 3; ++i) {
            std::string name = "S" + std::to_string(i);
            // name is captured by value, as the builder runs after this loop variable is gone.
            s.RegisterBuiltIn(i, name, [name](rt::Scene& scene) {
                rt::GameObject::Create(name + "Root", &scene)->AddComponent<Marker>();
                return true;
            });
        }
        s.sceneLoaded.Add([](rt::Scene& sc, rt::LoadSceneMode m) {
            g_events.push_back("loaded:" + sc.name() + ":" + rt::ToString(m));
        });
        s.sceneUnloaded.Add([](rt::Scene& sc) { g_events.push_back("unloaded:" + sc.name()); });
        // The scene being left can have an empty name: at boot the entry reads active:>S0.
        s.activeSceneChanged.Add([](rt::Scene& a, rt::Scene& b) {
            g_events.push_back("active:" + a.name() + ">" + b.name());
        });
    }
    rt::testing::World world;
    using Events = std::vector<std::string>;
};

}  // namespace

TEST_F(Scenes, FirstSceneHasItsOwnModeAndLoadsFinishOnALaterFrame) {
    world.Boot();
    EXPECT_EQ(g_events, (Events{"awake:S0Root", "active:>S0", "loaded:S0:Initial"}));
    g_events.clear();
    auto op = rt::SceneManager::LoadSceneAsync(1, rt::LoadSceneMode::Additive);
    // The request alone finishes nothing, even for a scene this small.
    EXPECT_FALSE(op->isDone());
    world.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(g_events, (Events{"awake:S1Root", "loaded:S1:Additive"}));
    EXPECT_EQ(rt::SceneManager::GetActiveScene()->name(), "S0");
    EXPECT_EQ(rt::SceneManager::sceneCount(), 2);
}

TEST_F(Scenes, SingleLoadReportsEveryUnloadBeforeTheLoad) {
    world.Boot();
    rt::SceneManager::LoadSceneAsync(1, rt::LoadSceneMode::Additive);
    world.Step();
    g_events.clear();
    rt::SceneManager::LoadSceneAsync(2, rt::LoadSceneMode::Single);
    world.Step();
    // Both unloads are over before S2 wakes, so the name on the left of active:>S2 is empty.
    EXPECT_EQ(g_events, (Events{"destroy:S0Root", "unloaded:S0", "destroy:S1Root", "unloaded:S1", "awake:S2Root",
                                "active:>S2", "loaded:S2:Single"}));
    EXPECT_EQ(rt::SceneManager::sceneCount(), 1);
}

TEST_F(Scenes, ReloadingTheSameSceneGivesAFreshInstance) {
    world.Boot();
    rt::SceneManager::LoadSceneAsync(0, rt::LoadSceneMode::Single);
    world.Step();
    EXPECT_EQ(g_events.back(), "loaded:S0:Single");
    EXPECT_EQ(rt::SceneManager::sceneCount(), 1);
    EXPECT_NE(rt::FindGameObject("S0Root"), nullptr);
}

TEST_F(Scenes, UnloadByIndexAndNameAndActiveSceneMoves) {
    world.Boot();
    rt::SceneManager::LoadSceneAsync(1, rt::LoadSceneMode::Additive);
    world.Step();
    g_events.clear();
    rt::SceneManager::UnloadSceneAsync(std::string("S0"));
    world.Step();
    // S0 was active, so S1 takes over after S0's objects are gone but before the unload is
    // reported.
    EXPECT_EQ(g_events, (Events{"destroy:S0Root", "active:S0>S1", "unloaded:S0"}));
    // No scene has index 7, so the operation has failed already, without a Step.
    auto op = rt::SceneManager::UnloadSceneAsync(7);
    EXPECT_TRUE(op->failed());
}

TEST_F(Scenes, PersistentObjectsSurviveSingleLoads) {
    world.Boot();
    auto* keeper = rt::GameObject::Create("Keeper");
    keeper->AddComponent<Marker>();
    rt::DontDestroyOnLoad(keeper);
    rt::SceneManager::LoadSceneAsync(1, rt::LoadSceneMode::Single);
    world.Step();
    EXPECT_NE(rt::FindGameObject("Keeper"), nullptr);
    // The list was not cleared, so it covers the keeper's whole life.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "destroy:Keeper"), 0);
}

TEST_F(Scenes, LoadRequestedFromANotificationWaitsAFrame) {
    world.Boot();
    bool asked = false;
    world.engine().Scenes().sceneLoaded.Add([&](rt::Scene& s, rt::LoadSceneMode) {
        if (s.name() == "S1" && !asked) {
            asked = true;
            rt::SceneManager::LoadSceneAsync(2, rt::LoadSceneMode::Additive);
        }
    });
    rt::SceneManager::LoadSceneAsync(1, rt::LoadSceneMode::Additive);
    world.Step();
    // S1 finished in this step; the request made from its notification has to wait for the next
    // one.
    EXPECT_EQ(rt::SceneManager::GetSceneByName("S2"), nullptr);
    world.Step();
    EXPECT_NE(rt::SceneManager::GetSceneByName("S2"), nullptr);
}

TEST_F(Scenes, FailingBuilderLeavesNothingAndUnknownScenesFail) {
    world.Boot();
    world.engine().Scenes().RegisterBuiltIn(3, "Broken", [](rt::Scene& scene) {
        rt::GameObject::Create("Half", &scene)->AddComponent<Marker>();
        return false;
    });
    auto op = rt::SceneManager::LoadSceneAsync(3, rt::LoadSceneMode::Additive);
    auto missing = rt::SceneManager::LoadSceneAsync(std::string("Nowhere"), rt::LoadSceneMode::Additive);
    world.Step();
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(missing->failed());
    EXPECT_EQ(rt::FindGameObject("Half"), nullptr);
    // The object was made but never woken, so Awake must wait until the builder has returned true.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "awake:Half"), 0);
    EXPECT_EQ(rt::SceneManager::GetSceneByName("Broken"), nullptr);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "Nowhere"));
}

TEST_F(Scenes, ArchiveScenesComeFromTheProviderWithoutABuildIndex) {
    world.Boot();
    world.engine().Scenes().SetProvider([](const std::string& name) -> rt::SceneBuilder {
        // An empty builder says that the provider does not know the name.
        if (name != "Counter") return {};
        return [](rt::Scene& s) {
            rt::GameObject::Create("CounterRoot", &s);
            return true;
        };
    });
    rt::SceneManager::LoadSceneAsync(std::string("Counter"), rt::LoadSceneMode::Single);
    world.Step();
    rt::Scene* s = rt::SceneManager::GetSceneByName("Counter");
    ASSERT_NE(s, nullptr);
    // A negative index shows that the scene has no place among the registered ones.
    EXPECT_LT(s->buildIndex(), 0);
    EXPECT_TRUE(s->isArchiveScene());
}

TEST_F(Scenes, AFailedSingleLoadLeavesTheOpenScenesAlone) {
    world.Boot();
    world.engine().Scenes().RegisterBuiltIn(3, "Broken", [](rt::Scene& scene) {
        rt::GameObject::Create("Half", &scene);
        return false;
    });
    g_events.clear();
    auto op = rt::SceneManager::LoadSceneAsync(3, rt::LoadSceneMode::Single);
    world.Step();
    EXPECT_TRUE(op->failed());
    // The builder has to succeed before an open scene is touched; otherwise a failure would leave
    // the world without S0.
    EXPECT_TRUE(g_events.empty()) << "nothing was unloaded";
    EXPECT_EQ(rt::SceneManager::GetActiveScene()->name(), "S0");
    EXPECT_NE(rt::FindGameObject("S0Root"), nullptr);
}
