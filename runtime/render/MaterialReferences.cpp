#include "runtime/render/Material.h"
#include "runtime/scenefile/UnusedAssets.h"

namespace rt {
namespace {

// A material keeps the textures it samples: an archive's texture stays while a material
// anywhere uses it.
const bool kRegistered = AddReferenceWalker([](Object& from, const std::function<void(Object*)>& visit) {
    auto* material = dynamic_cast<Material*>(&from);
    if (!material) return;
    for (const auto& name : material->GetTexturePropertyNames())
        if (Texture* t = material->GetTexture(name)) visit(t);
});

}  // namespace
}  // namespace rt
