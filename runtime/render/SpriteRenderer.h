#pragma once
#include <memory>

#include "runtime/core/Math.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Texture2D.h"
#include "runtime/ui/Sprite.h"

namespace rt {

// Draws a sprite as a textured quad in the 3D scene: in the object's XY plane, facing -Z (towards
// a camera that looks along +Z), as large as the sprite's rectangle over its pixels per unit,
// placed by its pivot. Unlit and blended, tinted by `color`. No sprite draws nothing.
class SpriteRenderer : public Renderer {
public:
    Color color = Color::White();  // serialized

    static void Describe(Fields<SpriteRenderer>& f) {
        auto base = f.template As<Renderer>();
        Renderer::Describe(base);
        f.Field("color", &SpriteRenderer::color);
    }

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void set_sprite(std::shared_ptr<Sprite> sprite);

    const Mesh* DrawnMesh() override;
    Bounds localBounds() const override;
    // The texture the quad samples (the sprite's pixels, shared by every renderer of that picture).
    const Texture2D* texture() const { return _texture.get(); }

private:
    void Rebuild();

    std::shared_ptr<Sprite> _sprite;
    std::shared_ptr<Texture2D> _texture;
    Mesh _quad;
    std::unique_ptr<Material> _material;
    uint64_t _builtVersion = 0;
};

}  // namespace rt
