/*
 * Awake makes sure the part has a renderer and, if that renderer has no material, lends it one
 * built from the colour and gloss; the component keeps ownership.
 */
#include "game/menus/AquariumFishSkin.h"

#include "runtime/core/GameObject.h"
#include "runtime/render/MeshRenderer.h"

namespace sushi {

void AquariumFishSkin::Awake() {
    auto* renderer = GetComponent<rt::MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<rt::MeshRenderer>();
    if (renderer->sharedMaterial()) return;
    _material = std::make_unique<rt::Material>("Standard");
    _material->set_color(color);
    _material->SetFloat("_Glossiness", gloss);
    renderer->set_sharedMaterial(_material.get());
}

RT_REGISTER_COMPONENT(AquariumFishSkin);

}  // namespace sushi
