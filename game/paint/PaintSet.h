#pragma once
#include <string>

#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Material.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Texture.h"

namespace sushi {

// One material slot of a paintable object: which of its textures are painted, the initial
// textures, and the render textures painted into.
struct PaintSet {
    rt::Ref<rt::Material> material;  // the object's own copy of the slot's material
    std::string mainTextureName = "_MainTex";      // serialized
    std::string normalTextureName = "_BumpMap";    // serialized
    std::string heightTextureName = "_ParallaxMap";  // serialized
    bool useMainPaint = true;        // serialized
    bool useSharedMaterial = false;  // serialized
    bool useNormalPaint = false;     // serialized
    bool useHeightPaint = false;     // serialized

    rt::Ref<rt::Texture> mainTexture, normalTexture, heightTexture;
    rt::Ref<rt::RenderTexture> paintMainTexture, paintNormalTexture, paintHeightTexture;
    std::string mainTexturePropertyID, normalTexturePropertyID, heightTexturePropertyID;

    static void Describe(rt::StructFields<PaintSet>& f) {
        f.Field("mainTextureName", &PaintSet::mainTextureName)
            .Field("normalTextureName", &PaintSet::normalTextureName)
            .Field("heightTextureName", &PaintSet::heightTextureName)
            .Field("useMainPaint", &PaintSet::useMainPaint)
            .Field("useSharedMaterial", &PaintSet::useSharedMaterial)
            .Field("useNormalPaint", &PaintSet::useNormalPaint)
            .Field("useHeightPaint", &PaintSet::useHeightPaint);
    }
};

}  // namespace sushi
