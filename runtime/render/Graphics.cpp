/*
 * Fills render textures on the CPU, either by a plain resampling copy or by a pass function looked
 * up under the material's shader name. The blits first go through Ready, which refuses a null or
 * self-referring target and creates the destination, so passes can write at once. The pass table
 * is filled during static initialisation, here and by other code that calls RegisterPass. DrawMesh
 * takes another path and only queues work with the render system.
 */
#include "runtime/render/Graphics.h"

#include <map>

#include "runtime/core/Log.h"
#include "runtime/render/Material.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/RenderTexture.h"

namespace rt {
namespace {

// A function-local static, so it exists by the first registration whatever order the source files
// initialise in. std::less<> allows lookup by string_view without building a string.
std::map<std::string, Graphics::Pass, std::less<>>& Passes() {
    static std::map<std::string, Graphics::Pass, std::less<>> passes;
    return passes;
}

bool Ready(const Texture* source, RenderTexture* dest, const char* what) {
    if (!dest) {
        Log::Warning("Graphics.Blit{}: drawing to the screen is not supported; use a render texture", what);
        return false;
    }
    if (source == dest) {
        Log::Warning("Graphics.Blit{}: source and destination are the same texture", what);
        return false;
    }
    return dest->Create();
}

// Samples at pixel centres: in a target 4 wide, x = 0 reads u = 0.125 before scale and offset. A
// null source clears the target to transparent black.
void Copy(const Texture* src, RenderTexture* dest, Vec2 scale, Vec2 offset) {
    const int w = dest->width(), h = dest->height();
    auto& px = dest->mutablePixels();
    for (int y = 0; y < h; ++y) {
        float v = ((y + 0.5f) / h) * scale.y + offset.y;
        for (int x = 0; x < w; ++x) {
            float u = ((x + 0.5f) / w) * scale.x + offset.x;
            px[static_cast<size_t>(y) * w + x] = src ? Color32::From(src->Sample(u, v)) : Color32{0, 0, 0, 0};
        }
    }
    dest->MarkChanged();
}

// Plain copies under the shader names the game uses for them.
const bool g_builtIn = [] {
    Graphics::Pass copy = [](const BlitContext& c) {
        Vec2 s{1, 1}, o{0, 0};
        if (c.material) s = c.material->GetTextureScale("_MainTex"), o = c.material->GetTextureOffset("_MainTex");
        Copy(c.source, c.dest, s, o);
    };
    Graphics::RegisterPass("Unlit/Texture", copy);
    Graphics::RegisterPass("Hidden/BlitCopy", copy);
    return true;
}();

}  // namespace

void Graphics::Blit(const Texture* source, RenderTexture* dest) { Blit(source, dest, Vec2(1, 1), Vec2(0, 0)); }

void Graphics::Blit(const Texture* source, RenderTexture* dest, const Vec2& scale, const Vec2& offset) {
    if (!Ready(source, dest, "")) return;
    Copy(source, dest, scale, offset);
}

void Graphics::Blit(const Texture* source, RenderTexture* dest, const Material* material, int pass) {
    if (!material) {
        Blit(source, dest);
        return;
    }
    if (!Ready(source, dest, " with a material")) return;
    auto it = Passes().find(material->shader());
    if (it == Passes().end()) {
        Log::Warning("Graphics.Blit: no pass for shader '{}'; nothing drawn", material->shader());
        return;
    }
    it->second(BlitContext{source ? source : material->GetTexture("_MainTex"), dest, material, pass});
}

void Graphics::DrawMesh(const Mesh* mesh, const Mat4& matrix, const Material* material, int layer) {
    // The engine check comes before RenderSystem::Get(), as drawing needs a running engine.
    if (!mesh || !material || !Engine::HasCurrent()) return;
    RenderSystem::Get().QueueDraw(mesh, matrix, material, layer);
}

void Graphics::RegisterPass(std::string shaderName, Pass pass) { Passes()[std::move(shaderName)] = std::move(pass); }

bool Graphics::HasPass(std::string_view shaderName) { return Passes().count(shaderName) > 0; }

}  // namespace rt
