#include <gtest/gtest.h>

#include "app/AnalyticsLogger.h"
#include "game/app/AppConfig.h"
#include "game/l10n/LocalizeManager.h"
#include "app/RuntimeInitializer.h"
#include "game/flow/StateManager.h"
#include "game/data/ScriptableAssetManager.h"
#include "game/platform_client/Tavrel.h"
#include "runtime/core/Application.h"
#include "runtime/platform/Analytics.h"
#include "runtime/scene/SceneManager.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

TEST(RuntimeInitializer, CreatesTheServicesInOrderBeforeTheFirstScene) {
    rt::testing::World world;
    world.Boot();

    EXPECT_EQ(RuntimeInitializer::CompletedSteps(),
              (std::vector<std::string>{"AppConfig", "StateManager", "ScriptableAssetManager", "LocalizeManager",
                                        "AnalyticsSdk", "Tavrel", "AnalyticsLogger"}));
    // The first line is the last debug line of the run: the configuration turned the log off.
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Debug, "RuntimeInitializer::InitializeBeforeSceneLoad() called."));
    EXPECT_FALSE(world.log().Contains("RuntimeInitializer: StateManager"));
    EXPECT_FALSE(rt::Log::DebugEnabled());
    EXPECT_EQ(rt::Application::targetFrameRate(), 60);

    EXPECT_TRUE(AppConfig::HasInstance());
    EXPECT_TRUE(StateManager::HasInstance());
    EXPECT_TRUE(ScriptableAssetManager::Instance()->loaded());
    EXPECT_TRUE(LocalizeManager::Instance()->isInitialized());
    EXPECT_FALSE(LocalizeManager::Instance()->localizedMap().empty());
    EXPECT_TRUE(Tavrel::IsInitialized());
    EXPECT_EQ(Tavrel::AppId(), "218");
    EXPECT_EQ(Tavrel::CurrentMode(), rt::Application::isDebugBuild() ? Tavrel::Mode::Dev : Tavrel::Mode::Production);

    ASSERT_NE(rt::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(rt::SceneManager::GetActiveScene()->buildIndex(), 0);
}

TEST(RuntimeInitializer, ThePlatformClientRunsInProductionModeInAReleaseBuild) {
    rt::testing::World world;
    rt::Application::set_debugBuild(false);
    world.Boot();
    EXPECT_EQ(Tavrel::CurrentMode(), Tavrel::Mode::Production);
}

TEST(AnalyticsLogger, LivesThroughSceneLoadsAndReportsPausesOnly) {
    rt::testing::World world;
    std::vector<nlohmann::json> sent;
    rt::Analytics::AddListener([&](const nlohmann::json& e) {
        if (e["event"] != "OnSceneLoaded") sent.push_back(e);
    });
    world.Boot();
    world.Step();
    rt::SceneManager::LoadSceneAsync(1, rt::LoadSceneMode::Single);
    world.Step(2);
    auto loggers = rt::FindObjectsOfType<AnalyticsLogger>();
    ASSERT_EQ(loggers.size(), 1u);
    EXPECT_EQ(loggers[0]->gameObject()->name(), "AnalyticsLogger");

    rt::Application::SetPaused(true);
    rt::Application::SetPaused(false);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["event"], "OnApplicationPause");
    EXPECT_TRUE(sent[0].contains("scene_name"));
    EXPECT_EQ(sent[0].size(), 3u);  // event, time, scene_name
}

}  // namespace
}  // namespace sushi
