/*
 * Turns a sprite into a textured quad that the renderer can draw as a mesh. Setting a sprite
 * rebuilds the quad, material and texture at once; after that DrawnMesh compares the picture's
 * version and the tint with what was last built and rebuilds when either differs. Pixel copies
 * live in a cache shared by all renderers, keyed by picture and version.
 */
#include "runtime/render/SpriteRenderer.h"

#include <vector>

#include "runtime/core/ComponentType.h"

namespace rt {
namespace {

// One GPU-side copy per sprite picture: an atlas's sprites share it.
struct SharedTexture {
    std::weak_ptr<PixelTexture> source;
    std::weak_ptr<Texture2D> texture;
    uint64_t version = 0;
};

std::shared_ptr<Texture2D> TextureOf(const std::shared_ptr<PixelTexture>& pixels) {
    // Holds weak references only, so the renderers' own pointers decide how long a copy lives;
    // dead entries are swept on each call.
    static std::vector<SharedTexture> cache;
    std::erase_if(cache, [](const SharedTexture& e) { return e.source.expired() || e.texture.expired(); });
    for (auto& e : cache)
        if (e.source.lock() == pixels && e.version == pixels->version()) return e.texture.lock();
    auto texture = std::make_shared<Texture2D>(pixels->width(), pixels->height());
    texture->set_wrapMode(TextureWrapMode::Clamp);
    auto& out = texture->mutablePixels();
    const auto& in = pixels->pixels();
    for (size_t i = 0; i < out.size() && i * 4 + 3 < in.size(); ++i)
        out[i] = {in[i * 4], in[i * 4 + 1], in[i * 4 + 2], in[i * 4 + 3]};
    texture->MarkChanged();
    // A repainted picture gets a new entry, while renderers that have not rebuilt yet keep the
    // older copy.
    cache.push_back({pixels, texture, pixels->version()});
    return texture;
}

}  // namespace

void SpriteRenderer::set_sprite(std::shared_ptr<Sprite> sprite) {
    _sprite = std::move(sprite);
    Rebuild();
}

void SpriteRenderer::Rebuild() {
    // Stays 0 on the early return below, so the version is recorded only for a finished quad.
    _builtVersion = 0;
    if (!_sprite || !_sprite->texture()) {
        _texture.reset();
        sharedMaterialList.clear();
        _quad.Clear();
        return;
    }
    _texture = TextureOf(_sprite->texture());
    if (!_material) {
        _material = std::make_unique<Material>("Sprites/Default");
        _material->set_renderQueue(3000);
        _material->set_name("Sprite (Instance)");
    }
    _material->set_color(color);
    _material->set_mainTexture(_texture.get());
    set_sharedMaterial(_material.get());

    const UIRect& r = _sprite->rect();
    const float ppu = _sprite->pixelsPerUnit() > 0 ? _sprite->pixelsPerUnit() : 100;
    const float w = r.width / ppu, h = r.height / ppu;
    // Puts the pivot at the local origin: a 200 by 100 rectangle at 100 pixels per unit with pivot
    // (0.5, 0.5) spans -1..1 and -0.5..0.5.
    const float x0 = -_sprite->pivot().x * w, y0 = -_sprite->pivot().y * h;
    const Vec4 uv = _sprite->uv();
    _quad.Clear();
    _quad.set_vertices({{x0, y0, 0}, {x0 + w, y0, 0}, {x0 + w, y0 + h, 0}, {x0, y0 + h, 0}});
    _quad.set_normals(std::vector<Vec3>(4, Vec3(0, 0, -1)));
    _quad.set_uv({{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}});
    _quad.set_colors(std::vector<Color>(4, Color::White()));
    // Both windings: the picture shows from either side.
    _quad.set_triangles({0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3});
    _quad.RecalculateBounds();
    _builtVersion = _sprite->texture()->version();
}

const Mesh* SpriteRenderer::DrawnMesh() {
    if (!_sprite) return nullptr;
    // The picture was repainted, or the tint changed: refresh the copy the quad samples.
    if (_sprite->texture()->version() != _builtVersion || (_material && !(_material->color() == color))) Rebuild();
    return &_quad;
}

Bounds SpriteRenderer::localBounds() const { return _sprite ? _quad.bounds() : Bounds(); }

RT_REGISTER_COMPONENT(SpriteRenderer);

}  // namespace rt
