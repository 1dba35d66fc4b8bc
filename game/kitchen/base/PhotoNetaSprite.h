#pragma once
#include <memory>

#include "runtime/render/Texture2D.h"
#include "runtime/ui/Sprite.h"

namespace sushi {

// Menu sprites made from textures the game computed (the photo topping's icon).
class PhotoNetaSprite {
public:
    PhotoNetaSprite() = delete;
    // A sprite over the whole texture, pivot at its centre; null for an unreadable texture.
    static std::shared_ptr<rt::Sprite> FromTexture(const rt::Texture2D& texture);
};

}  // namespace sushi
