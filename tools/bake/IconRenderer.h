#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Math.h"
#include "runtime/render/GLBackend.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/Texture2D.h"
#include "tools/bake/MeshGenerator.h"
#include "tools/bake/TitleArt.h"

namespace bake {

// One piece of an icon's little scene: a mesh where it stands, in a colour, maybe textured.
struct IconPart {
    MeshData mesh;
    rt::Mat4 model{1.0f};
    rt::Color color = rt::Color::White();
    std::shared_ptr<rt::Texture2D> texture;  // null: plain colour
    float gloss = 0.3f;
};

// Renders small scenes into square pictures with the game's own GL renderer, offscreen (SDL's
// offscreen driver on Mesa: no display needed). The camera looks at the scene from the front and
// a little above, framing all of it; the background stays transparent.
class IconRenderer {
public:
    // Null, with `error`, when no GL context can be made.
    static std::unique_ptr<IconRenderer> Create(std::string* error);

    // A size × size picture, rows top first, drawn three times larger and filtered down.
    Picture Render(const std::vector<IconPart>& parts, int size);

private:
    explicit IconRenderer(std::unique_ptr<rt::GLBackend> gl) : _gl(std::move(gl)) {}
    std::unique_ptr<rt::GLBackend> _gl;
};

}  // namespace bake
