// The scenes built into the app, by build index: the splash, the start screen and the
// confirmation dialog are scene files of the built-in resources; the loading scene opens the
// scenes of the content archives. The splash starts the content update itself.
#include "game/content/LoadingScene.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/Resources.h"

namespace sushi {
namespace {

void RegisterBuiltInScenes(rt::Engine& engine) {
    auto& scenes = engine.Scenes();
    scenes.RegisterBuiltIn(0, "Splash", rt::Resources::SceneFromFile("Splash"));
    scenes.RegisterBuiltIn(1, "Start", rt::Resources::SceneFromFile("Start"));
    scenes.RegisterBuiltIn(2, "Loading", BuildLoadingScene);
    scenes.RegisterBuiltIn(3, "ConfirmDialog", rt::Resources::SceneFromFile("ConfirmDialog"));
}

RT_ENGINE_MODULE("BuiltInScenes", RegisterBuiltInScenes);

}  // namespace
}  // namespace sushi
