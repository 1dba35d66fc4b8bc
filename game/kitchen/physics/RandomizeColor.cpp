/*
 * Picks one entry of colors, applies it to the material of the mesh renderer, or of the skinned
 * one if there is none, then destroys this component. An empty list leaves both as they are.
 */
#include "game/kitchen/physics/RandomizeColor.h"

#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Random.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/SkinnedMeshRenderer.h"

namespace sushi {

void RandomizeColor::Start() {
    if (colors.empty()) return;
    rt::Renderer* renderer = GetComponent<rt::MeshRenderer>();
    if (!renderer) renderer = GetComponent<rt::SkinnedMeshRenderer>();
    if (rt::Material* material = renderer ? renderer->material() : nullptr) {
        // Relies on Range leaving out its upper bound: three colours give 0, 1 or 2.
        const rt::Color& c = colors[static_cast<size_t>(rt::Random::Range(0, static_cast<int>(colors.size())))];
        if (emissionColor) material->SetColor("_EmissionColor", c);
        else material->set_color(c);
    }
    rt::Destroy(this);
}

RT_REGISTER_COMPONENT(RandomizeColor);

}  // namespace sushi
