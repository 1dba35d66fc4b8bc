/*
 * Gives the mesh-mode particle renderers below this object the slice mesh and material of the fish
 * selected in NigiriManager. It reads the selection once, in Start, so a later change of fish does
 * not reach them.
 */
#include "game/kitchen/nigiri/NigiriTransitionEffect.h"

#include "game/kitchen/nigiri/NigiriManager.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleSystemRenderer.h"

namespace sushi {

void NigiriTransitionEffect::Start() {
    auto* manager = NigiriManager::Instance();
    rt::Mesh* mesh = manager->GetMeshOfSelectedFishNeta();
    rt::Material* material = manager->GetMaterialOfSelectedFishNeta();
    for (rt::ParticleSystemRenderer* renderer : GetComponentsInChildren<rt::ParticleSystemRenderer>(true)) {
        if (renderer->renderMode != rt::ParticleSystemRenderMode::Mesh) continue;
        // Mesh and material are replaced independently; where one is null the renderer keeps its
        // own.
        if (mesh) renderer->set_mesh(mesh);
        if (material) renderer->set_sharedMaterial(material);
    }
}

RT_REGISTER_COMPONENT(NigiriTransitionEffect);

}  // namespace sushi
