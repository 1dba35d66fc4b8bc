/*
 * Keeps sprites in a map by name; the first sprite added under a name stays, since Add refuses a
 * second one.
 */
#include "runtime/ui/SpriteAtlas.h"

#include "runtime/core/Log.h"

namespace rt {

bool SpriteAtlas::Add(const std::string& spriteName, std::shared_ptr<PixelTexture> texture, UIRect rect, Vec2 pivot) {
    if (_sprites.count(spriteName)) {
        Log::Error("SpriteAtlas {}: sprite \"{}\" added twice", name(), spriteName);
        return false;
    }
    auto s = Sprite::Create(std::move(texture), rect, pivot);
    // Create has already logged the reason, and the name stays free for another try.
    if (!s) return false;
    s->set_name(spriteName);
    _sprites[spriteName] = std::move(s);
    return true;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& spriteName) const {
    auto it = _sprites.find(spriteName);
    return it == _sprites.end() ? nullptr : it->second;
}

// The names come out sorted, as the map keeps its keys in order.
std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    for (auto& [n, s] : _sprites) out.push_back(n);
    return out;
}

}  // namespace rt
