/*
 * Reports one analytics event each time the app is paused, and none on resume, naming the open
 * sub-scene if there is one, else the current scene.
 */
#include "app/AnalyticsLogger.h"

#include "game/flow/StateManager.h"
#include "runtime/platform/Analytics.h"

namespace sushi {

void AnalyticsLogger::OnApplicationPause(bool paused) {
    if (!paused) return;
    auto* state = StateManager::Instance();
    AppConst::SceneType sub = state->GetCurrentSubScene();
    AppConst::SceneType shown = sub != AppConst::SceneType::Invalid ? sub : state->GetCurrentScene();
    rt::Analytics::CustomEvent("OnApplicationPause", {{"scene_name", EnumName(shown)}});
}

RT_REGISTER_COMPONENT(AnalyticsLogger);

}  // namespace sushi
