/*
 * Sets up the long-lived services before the first scene loads, through the registration at the
 * bottom. Each service's name goes into one shared list right after its step returns, so
 * CompletedSteps gives the order and shows how far the last start came. The list is emptied when
 * the steps begin and by the application's reset hook.
 */
#include "app/RuntimeInitializer.h"

#include "app/AnalyticsLogger.h"
#include "game/app/AppConfig.h"
#include "game/l10n/LocalizeManager.h"
#include "game/flow/StateManager.h"
#include "game/data/ScriptableAssetManager.h"
#include "game/platform_client/Tavrel.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace sushi {
namespace {

std::vector<std::string>& Steps() {
    static std::vector<std::string> v;
    return v;
}

// Registered while globals are set up; the list sits inside Steps() so that it exists whenever the
// hook or a caller first asks for it.
const bool g_reset = rt::Application::AddResetHook([] { Steps().clear(); });

void InitializeAnalyticsSdk() { rt::Log::Debug("RuntimeInitializer: analytics SDK initialized"); }

}  // namespace

const std::vector<std::string>& RuntimeInitializer::CompletedSteps() { return Steps(); }

void RuntimeInitializer::InitializeBeforeSceneLoad() {
    (void)g_reset;
    Steps().clear();
    rt::Log::Debug("RuntimeInitializer::InitializeBeforeSceneLoad() called.");

    // From here on the debug log is off.
    AppConfig::Instance();
    Steps().push_back("AppConfig");

    // Before the first scene finishes loading, so that the splash scene is the history's bottom.
    StateManager::Instance()->Initialize();
    Steps().push_back("StateManager");
    rt::Log::Debug("RuntimeInitializer: StateManager");

    ScriptableAssetManager::Instance()->InitLoad();
    Steps().push_back("ScriptableAssetManager");
    rt::Log::Debug("RuntimeInitializer: ScriptableAssetManager");

    LocalizeManager::Instance()->LoadFromJson();
    Steps().push_back("LocalizeManager");
    rt::Log::Debug("RuntimeInitializer: LocalizeManager");

    InitializeAnalyticsSdk();
    Steps().push_back("AnalyticsSdk");

    Tavrel::Initialize(AppConfig::APP_ID,
                       rt::Application::isDebugBuild() ? Tavrel::Mode::Dev : Tavrel::Mode::Production);
    Steps().push_back("Tavrel");

    rt::GameObject* logger = rt::GameObject::Create("AnalyticsLogger");
    logger->AddComponent<AnalyticsLogger>();
    // Kept across scene loads; otherwise the logger would go with the scene it was created in and
    // pauses would stop being reported.
    rt::DontDestroyOnLoad(logger);
    Steps().push_back("AnalyticsLogger");
}

RT_BEFORE_SCENE_LOAD("RuntimeInitializer", [] { RuntimeInitializer::InitializeBeforeSceneLoad(); });

}  // namespace sushi
