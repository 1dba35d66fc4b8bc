/*
 * Finds the look of the selected fish's slice and counts the toppings on a finished piece. The
 * mesh and material getters share one lookup, from the selected type through its configuration to
 * the template's renderer, so they describe the same renderer.
 */
#include "game/kitchen/nigiri/NigiriManager.h"

#include "game/kitchen/nigiri/NigiriNeta.h"
#include "game/kitchen/nigiri/NigiriNetaConfig.h"
#include "runtime/render/SkinnedMeshRenderer.h"

namespace sushi {

namespace {

// Each missing link, be it the configuration, its template or the renderer, ends in null. The
// search includes inactive children.
rt::SkinnedMeshRenderer* SelectedNetaRenderer(const NigiriManager& manager) {
    auto it = manager.NigiriNetaConfigs.find(manager.SelectedNetaType);
    if (it == manager.NigiriNetaConfigs.end()) return nullptr;
    const NigiriNetaConfig* config = it->second.get();
    const rt::GameObject* prefab = config ? config->NetaPrefab.get() : nullptr;
    return prefab ? prefab->GetComponentInChildren<rt::SkinnedMeshRenderer>(true) : nullptr;
}

}  // namespace

rt::Mesh* NigiriManager::GetMeshOfSelectedFishNeta() const {
    rt::SkinnedMeshRenderer* renderer = SelectedNetaRenderer(*this);
    return renderer ? renderer->sharedMesh() : nullptr;
}

rt::Material* NigiriManager::GetMaterialOfSelectedFishNeta() const {
    rt::SkinnedMeshRenderer* renderer = SelectedNetaRenderer(*this);
    return renderer ? renderer->sharedMaterial() : nullptr;
}

// Null and destroyed objects are skipped. Two slices of 1 grain and one of 3, all of one type, add
// 5 to that type; the update is announced once, after the last object.
void NigiriManager::AnalyzeIngredients(const std::vector<rt::GameObject*>& sushiObjects) {
    for (const rt::GameObject* go : sushiObjects) {
        if (!go || go->IsDestroyed()) continue;
        // A hidden slice is not on the plate the customer sees.
        for (const NigiriNeta* neta : go->GetComponentsInChildren<NigiriNeta>(false))
            AddNetaCount(static_cast<int>(neta->netaType), neta->numberOfGrains);
    }
    OnNetaAndCountUpdated();
}

}  // namespace sushi
