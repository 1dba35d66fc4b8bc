// PNG files referenced by scenes and templates ("textures/rice.png") load as textures.
#include "runtime/core/Log.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/Texture2D.h"
#include "runtime/scenefile/AssetDatabase.h"

namespace rt {
namespace {

// Decodes into a 1x1 placeholder texture; if that fails, the placeholder is dropped and null
// returned. The span views the request's bytes without copying them.
std::unique_ptr<Object> LoadPng(const AssetLoadRequest& req) {
    auto tex = std::make_unique<Texture2D>(1, 1);
    auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(req.bytes.data()), req.bytes.size());
    if (!ImageConversion::LoadImage(*tex, bytes)) {
        Log::Warning("Texture {}: not a usable PNG file", req.path);
        return nullptr;
    }
    tex->set_name(req.path);
    return tex;
}

// Registration happens during static initialisation, naming both Texture2D and its base Texture.
const bool g_registered = AssetDatabase::RegisterLoader<Texture2D, Texture>(".png", LoadPng);

}  // namespace
}  // namespace rt
