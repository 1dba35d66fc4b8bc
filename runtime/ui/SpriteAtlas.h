#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Object.h"
#include "runtime/ui/Sprite.h"

namespace rt {

// Sprites of one texture, found by name.
class SpriteAtlas : public Object {
public:
    // Adds a named rectangle of `texture`; false (logged) when the name is taken or the
    // rectangle is outside the texture.
    bool Add(const std::string& spriteName, std::shared_ptr<PixelTexture> texture, UIRect rect,
             Vec2 pivot = {0.5f, 0.5f});
    // Null when there is no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(const std::string& spriteName) const;
    int spriteCount() const { return static_cast<int>(_sprites.size()); }
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::shared_ptr<Sprite>> _sprites;
};

}  // namespace rt
