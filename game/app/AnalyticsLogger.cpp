/*
 * Sends one analytics event when the application is paused, naming the current sub-scene, or the
 * main scene when no sub-scene is set; resuming sends nothing.
 */
#include "game/app/AnalyticsLogger.h"

#include "game/app/Analytics.h"
#include "game/app/StateManager.h"

namespace sushi {

void AnalyticsLogger::OnApplicationPause(bool paused) {
    if (!paused) return;
    auto* state = StateManager::Instance();
    AppConst::SceneType sub = state->GetCurrentSubScene();
    AppConst::SceneType shown = sub != AppConst::SceneType::Invalid ? sub : state->GetCurrentScene();
    Analytics::CustomEvent("OnApplicationPause", {{"scene_name", EnumName(shown)}});
}

RT_REGISTER_COMPONENT(AnalyticsLogger);

}  // namespace sushi
