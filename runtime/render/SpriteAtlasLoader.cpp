// Sprite atlases as files: "<name>.json" lists the sprites of one PNG beside it.
//   {"texture": "Start.hd.png", "sprites": {"logo_e": [x, y, w, h], ...}}
// Rectangles are pixels with the origin at the bottom left, as sprites have them.
#include <nlohmann/json.hpp>

#include "runtime/core/Log.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/Texture2D.h"
#include "runtime/scenefile/AssetDatabase.h"
#include "runtime/scenefile/AssetSource.h"
#include "runtime/ui/SpriteAtlas.h"

namespace rt {
namespace {

// Builds an atlas from the JSON text and the PNG it names. A problem with the document or the
// picture fails the whole load with null; a bad sprite entry costs just that sprite.
std::unique_ptr<Object> LoadSpriteAtlas(const AssetLoadRequest& r) {
    // With exceptions turned off, broken JSON gives a discarded value that is not an object, so it
    // ends in the same error as a wrong layout.
    auto doc = nlohmann::json::parse(r.bytes, nullptr, false);
    if (!doc.is_object() || !doc.contains("texture") || !doc["texture"].is_string() || !doc.contains("sprites") ||
        !doc["sprites"].is_object()) {
        Log::Error("SpriteAtlas {}: expected {{\"texture\": ..., \"sprites\": {{...}}}}", r.path);
        return nullptr;
    }
    // The texture name is relative to the atlas file: "ui/Start.json" gives "ui/", and a path
    // without a slash gives an empty prefix.
    const std::string dir = r.path.find('/') == std::string::npos ? "" : r.path.substr(0, r.path.rfind('/') + 1);
    const std::string texturePath = dir + doc["texture"].get<std::string>();
    // The name comes from file content, so the joined path is checked before anything is read
    // through it.
    if (!AssetDatabase::IsSafePath(texturePath)) {
        Log::Error("SpriteAtlas {}: texture '{}' is not a plain content path", r.path, texturePath);
        return nullptr;
    }
    auto png = r.source.Read(texturePath);
    if (!png) {
        Log::Error("SpriteAtlas {}: no texture {}", r.path, texturePath);
        return nullptr;
    }
    Texture2D decoded(1, 1);
    if (!ImageConversion::LoadImage(decoded, std::span(reinterpret_cast<const uint8_t*>(png->data()), png->size()))) {
        Log::Error("SpriteAtlas {}: {} is not a readable PNG", r.path, texturePath);
        return nullptr;
    }
    auto texture = std::make_shared<PixelTexture>(decoded.width(), decoded.height());
    auto pixels = decoded.GetPixels32();
    auto& out = texture->mutable_pixels();
    // Four bytes per pixel in r, g, b, a order. The second condition stops the copy at the end of
    // the target buffer if that is the shorter one.
    for (size_t i = 0; i < pixels.size() && i * 4 + 3 < out.size(); ++i) {
        out[i * 4 + 0] = pixels[i].r;
        out[i * 4 + 1] = pixels[i].g;
        out[i * 4 + 2] = pixels[i].b;
        out[i * 4 + 3] = pixels[i].a;
    }
    auto atlas = std::make_unique<SpriteAtlas>();
    for (const auto& [name, rect] : doc["sprites"].items()) {
        if (!rect.is_array() || rect.size() != 4 || !std::all_of(rect.begin(), rect.end(), [](const auto& v) {
                return v.is_number();
            })) {
            Log::Error("SpriteAtlas {}: sprite {} needs [x, y, w, h]", r.path, name);
            continue;
        }
        // The sprites are all given the same shared texture, so the picture is decoded once
        // however many there are.
        atlas->Add(name, texture, UIRect{rect[0].get<float>(), rect[1].get<float>(), rect[2].get<float>(), rect[3].get<float>()});
    }
    return atlas;
}

}  // namespace

RT_REGISTER_ASSET_LOADER(SpriteAtlas, ".json", LoadSpriteAtlas);

}  // namespace rt
