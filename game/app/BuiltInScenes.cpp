// The scenes built into the app, by build index. Until their own content lands they are
// placeholders that hold only a root object named after the scene; the first one shows a small
// lit counter so that a window or a screenshot has something to look at.
#include "game/app/ShowcaseScene.h"
#include "game/content/LaunchContentUpdate.h"
#include "game/content/LoadingScene.h"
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
    scenes.RegisterBuiltIn(0, "Splash", [](rt::Scene& scene) {
        const bool built = BuildShowcaseScene(scene, "Splash");
        LaunchContentUpdate::AddTo(scene);
        return built;
    });
    scenes.RegisterBuiltIn(1, "Start", Placeholder("Start"));
    scenes.RegisterBuiltIn(2, "Loading", BuildLoadingScene);
    scenes.RegisterBuiltIn(3, "ConfirmDialog", Placeholder("ConfirmDialog"));
}

RT_ENGINE_MODULE("BuiltInScenes", RegisterBuiltInScenes);

}  // namespace
}  // namespace sushi
