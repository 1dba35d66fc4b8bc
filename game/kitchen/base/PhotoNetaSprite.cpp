/*
 * Copies a readable texture's pixels into a new pixel texture and wraps it in a full-size sprite
 * with a centred pivot.
 */
#include "game/kitchen/base/PhotoNetaSprite.h"

#include "runtime/ui/PixelTexture.h"

namespace sushi {

std::shared_ptr<rt::Sprite> PhotoNetaSprite::FromTexture(const rt::Texture2D& texture) {
    const int w = texture.width(), h = texture.height();
    // Empty or non-readable textures give null, so callers must check.
    if (w <= 0 || h <= 0 || !texture.isReadable()) return nullptr;
    auto pixels = std::make_shared<rt::PixelTexture>(w, h);
    const auto colours = texture.GetPixels32();
    auto& out = pixels->mutable_pixels();
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Four bytes per pixel: pixel 2 fills bytes 8 to 11. Both bounds guard against differing
    // sizes.
    for (size_t i = 0; i < colours.size() && i * 4 + 3 < out.size(); ++i) {
        out[i * 4 + 0] = colours[i].r;
        out[i * 4 + 1] = colours[i].g;
        out[i * 4 + 2] = colours[i].b;
        out[i * 4 + 3] = colours[i].a;
    }
    return rt::Sprite::Create(pixels, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f});
}

}  // namespace sushi
