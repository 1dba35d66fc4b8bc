#pragma once
#include <memory>
#include <string>

#include "runtime/core/Math.h"
#include "runtime/core/Object.h"
#include "runtime/ui/PixelTexture.h"
#include "runtime/ui/UIRect.h"

namespace rt {

// A rectangle of a texture (pixels, origin bottom-left) drawn by images.
class Sprite : public Object {
public:
    // Null (and a log line) when the rectangle does not lie inside the texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<PixelTexture> texture, UIRect rect,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);

    const std::shared_ptr<PixelTexture>& texture() const { return _texture; }
    const UIRect& rect() const { return _rect; }
    Vec2 pivot() const { return _pivot; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    // Texture coordinates of the rectangle: u0, v0, u1, v1.
    Vec4 uv() const;

private:
    std::shared_ptr<PixelTexture> _texture;
    UIRect _rect;
    Vec2 _pivot{0.5f, 0.5f};
    float _pixelsPerUnit = 100;
};

}  // namespace rt
