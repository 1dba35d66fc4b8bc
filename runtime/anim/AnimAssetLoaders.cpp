// Animator controllers load as assets from scene files and archives (".json" asked as a controller).
#include "runtime/anim/AnimatorController.h"
#include "runtime/core/GameObject.h"
#include "runtime/scenefile/AssetDatabase.h"
#include "runtime/scenefile/AssetSource.h"

namespace rt {
namespace {

std::unique_ptr<Object> LoadController(const AssetLoadRequest& r) {
    auto controller = AnimatorController::FromJson(r.bytes, r.source.name() + "/" + r.path);
    if (!controller) return nullptr;
    // An event's object is most often a template: asked for as any asset, a template's ".json"
    // would be read by whichever ".json" loader comes first (this one, for instance).
    controller->ResolveObjects([&](const std::string& path) -> Object* {
        if (Object* root = r.source.TryLoad(path, RefTargetOf<GameObject>())) return root;
        return r.source.TryLoad(path, RefTargetOf<Object>());
    });
    return controller;
}

RT_REGISTER_ASSET_LOADER(AnimatorController, ".json", LoadController);

}  // namespace
}  // namespace rt
