#pragma once
#include <algorithm>
#include <memory>
#include <string>

#include "game/paint/DynamicCanvas.h"
#include "game/paint/PaintResources.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/TexturePaintPasses.h"
#include "runtime/render/Texture2D.h"

namespace paint_test {

// A camera at the origin looking down +Z, tagged as the main one.
inline rt::Camera* MakeMainCamera() {
    auto* go = rt::GameObject::Create("Main Camera");
    go->set_tag("MainCamera");
    return go->AddComponent<rt::Camera>();
}

// A 2 x 2 quad facing the camera whose second texture coordinates run 0..1 across it.
inline std::unique_ptr<rt::Mesh> MakeQuad() {
    auto m = std::make_unique<rt::Mesh>();
    m->set_vertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    m->set_uv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m->set_uv2({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m->set_triangles({0, 2, 1, 0, 3, 2});
    return m;
}

// The texel at texture coordinates (u, v).
inline rt::Color32 PixelAt(const rt::Texture& t, float u, float v) {
    const int x = std::min(t.width() - 1, static_cast<int>(u * t.width()));
    const int y = std::min(t.height() - 1, static_cast<int>(v * t.height()));
    return t.pixels()[static_cast<size_t>(y * t.width() + x)];
}

inline std::unique_ptr<rt::Texture2D> Solid(int size, rt::Color c) {
    auto t = std::make_unique<rt::Texture2D>(size, size);
    t->set_name("Solid");
    for (auto& p : t->mutablePixels()) p = rt::Color32::From(c);
    return t;
}

// The three paint materials set directly, so a stamp needs no load.
inline void InstallPaintMaterials() {
    sushi::PaintResources::Instance()->SetPaintMaterials(
        std::make_unique<rt::Material>(rt::TexturePaintPasses::kMainShader),
        std::make_unique<rt::Material>(rt::TexturePaintPasses::kNormalShader),
        std::make_unique<rt::Material>(rt::TexturePaintPasses::kHeightShader));
}

// A paintable quad `z` in front of the camera with one material named `materialName`.
struct PaintableQuad {
    rt::GameObject* go = nullptr;
    sushi::DynamicCanvas* canvas = nullptr;
    rt::MeshRenderer* renderer = nullptr;

    PaintableQuad(rt::Mesh* mesh, rt::Material* material, float z, bool shared = false, bool resetOnInvisible = true) {
        go = rt::GameObject::Create("Quad");
        go->transform()->set_position({0, 0, z});
        go->AddComponent<rt::MeshFilter>()->set_sharedMesh(mesh);
        renderer = go->AddComponent<rt::MeshRenderer>();
        renderer->set_sharedMaterial(material);
        canvas = go->AddComponent<sushi::DynamicCanvas>();
        canvas->resetTexureOnInvisible = resetOnInvisible;
        sushi::PaintSet set;
        set.useSharedMaterial = shared;
        canvas->paintSet.push_back(set);
    }
    rt::Material* material() const { return renderer->sharedMaterials().at(0); }
    rt::RenderTexture* paint() const { return canvas->GetPaintMainTexture(material()->name()); }
};

}  // namespace paint_test
