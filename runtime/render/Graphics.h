#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "runtime/core/Math.h"

namespace rt {

class Material;
class Mesh;
class RenderTexture;
class Texture;

// What a blit pass is given. `dest` is created; the pass writes only the pixels it must and
// calls dest->MarkChanged() when it wrote any.
struct BlitContext {
    const Texture* source = nullptr;  // the blit's source, else the material's "_MainTex"; may be null
    RenderTexture* dest = nullptr;
    const Material* material = nullptr;
    int pass = -1;
};

// Copies and passes between textures, on the CPU (the one copy of texture data).
class Graphics {
public:
    using Pass = std::function<void(const BlitContext&)>;

    // Samples `source` over the whole of `dest` (by the source's filter and wrap modes).
    static void Blit(const Texture* source, RenderTexture* dest);
    // The same with texture coordinates uv * scale + offset.
    static void Blit(const Texture* source, RenderTexture* dest, const Vec2& scale, const Vec2& offset);
    // Runs the pass registered for the material's shader; `source` stands in for its "_MainTex".
    // An unknown shader changes nothing and logs a warning.
    static void Blit(const Texture* source, RenderTexture* dest, const Material* material, int pass = -1);

    // Draws `mesh` with `material` at `matrix` in this frame's camera passes only (cameras that
    // see `layer`): for overlays that belong to no renderer. Needs a running engine.
    static void DrawMesh(const Mesh* mesh, const Mat4& matrix, const Material* material, int layer = 0);

    // Pass functions by shader name; later registrations replace earlier ones.
    static void RegisterPass(std::string shaderName, Pass pass);
    static bool HasPass(std::string_view shaderName);
};

}  // namespace rt
