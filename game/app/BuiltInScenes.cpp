// The scenes built into the app, by build index: the splash, the start screen and the
// confirmation dialog are scene files of the built-in resources; the loading scene is still a
// placeholder that holds only a root object named after it.
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/Resources.h"

namespace sushi {
namespace {

rt::SceneBuilder Placeholder(const char* root) {
    return [root](rt::Scene& scene) {
        rt::GameObject::Create(root, &scene);
        return true;
    };
}

void RegisterBuiltInScenes(rt::Engine& engine) {
    auto& scenes = engine.Scenes();
    scenes.RegisterBuiltIn(0, "Splash", rt::Resources::SceneFromFile("Splash"));
    scenes.RegisterBuiltIn(1, "Start", rt::Resources::SceneFromFile("Start"));
    scenes.RegisterBuiltIn(2, "Loading", Placeholder("Loading"));
    scenes.RegisterBuiltIn(3, "ConfirmDialog", rt::Resources::SceneFromFile("ConfirmDialog"));
}

RT_ENGINE_MODULE("BuiltInScenes", RegisterBuiltInScenes);

}  // namespace
}  // namespace sushi
