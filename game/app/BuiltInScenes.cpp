// The scenes built into the app, by build index. Until their own content lands they are
// placeholders that hold only a root object named after the scene.
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/scene/SceneManager.h"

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
    scenes.RegisterBuiltIn(0, "Splash", Placeholder("Splash"));
    scenes.RegisterBuiltIn(1, "Start", Placeholder("Start"));
    scenes.RegisterBuiltIn(2, "Loading", Placeholder("Loading"));
    scenes.RegisterBuiltIn(3, "ConfirmDialog", Placeholder("ConfirmDialog"));
}

RT_ENGINE_MODULE("BuiltInScenes", RegisterBuiltInScenes);

}  // namespace
}  // namespace sushi
