#pragma once
#include <memory>
#include <optional>

#include "runtime/render/RenderTexture.h"
#include "runtime/render/Texture2D.h"

namespace sushi {

class RenderTextureExtensions {
public:
    RenderTextureExtensions() = delete;

    // The rectangle (else the whole) of `rt` read into a new ARGB32 texture, restoring the active
    // render target afterwards. A rectangle that does not fit across the target is widened to
    // its full width from x = 0, and likewise upwards; none without a target.
    static std::unique_ptr<rt::Texture2D> ConvertToTexture(rt::RenderTexture* rt,
                                                           std::optional<rt::RectInt> rect = std::nullopt);
};

}  // namespace sushi
