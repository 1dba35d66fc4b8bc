// Animator controllers load as assets from scene files and archives (".json" asked as a controller).
#include "runtime/anim/AnimatorController.h"
#include "runtime/scenefile/AssetDatabase.h"
#include "runtime/scenefile/AssetSource.h"

namespace rt {
namespace {

std::unique_ptr<Object> LoadController(const AssetLoadRequest& r) {
    auto controller = AnimatorController::FromJson(r.bytes, r.source.name() + "/" + r.path);
    if (!controller) return nullptr;
    controller->ResolveObjects([&](const std::string& path) { return r.source.TryLoad(path, RefTargetOf<Object>()); });
    return controller;
}

RT_REGISTER_ASSET_LOADER(AnimatorController, ".json", LoadController);

}  // namespace
}  // namespace rt
