/*
 * Create admits only rectangles that lie within their texture, which lets uv divide by the
 * texture's size without checks of its own.
 */
#include "runtime/ui/Sprite.h"

#include <cmath>

#include "runtime/core/Log.h"

namespace rt {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<PixelTexture> texture, UIRect rect, Vec2 pivot, float ppu) {
    if (!texture) {
        Log::Error("Sprite: no texture");
        return nullptr;
    }
    // Tested apart because comparisons with NaN are false, so a NaN would pass the range tests
    // below.
    bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height);
    if (!finite || rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
        rect.xMax() > static_cast<float>(texture->width()) || rect.yMax() > static_cast<float>(texture->height())) {
        Log::Error("Sprite: rectangle ({}, {}, {}, {}) outside the {}x{} texture", rect.x, rect.y, rect.width,
                   rect.height, texture->width(), texture->height());
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->_texture = std::move(texture);
    s->_rect = rect;
    s->_pivot = pivot;
    // A zero, negative or non-finite value silently becomes 100.
    s->_pixelsPerUnit = ppu > 0 && std::isfinite(ppu) ? ppu : 100;
    return s;
}

// In a 256x128 texture, the rectangle at (64, 32) sized 128x64 gives 0.25, 0.25, 0.75, 0.75.
Vec4 Sprite::uv() const {
    float w = static_cast<float>(_texture->width()), h = static_cast<float>(_texture->height());
    return {_rect.x / w, _rect.y / h, _rect.xMax() / w, _rect.yMax() / h};
}

}  // namespace rt
