#pragma once
#include <memory>

#include "runtime/core/Ref.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/Renderer.h"

namespace rt {

enum class ParticleSystemRenderMode { Billboard = 0, Mesh = 4 };

// Draws the particle system on this object: camera-facing quads, or `mesh` per particle turned
// by the particle's 3D rotation and scaled by its size, all with this renderer's material. One
// mesh, rebuilt in place each frame.
class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;  // serialized
    Ref<Mesh> meshRef;  // serialized as "mesh"

    static void Describe(Fields<ParticleSystemRenderer>& f) {
        auto base = f.template As<Renderer>();
        Renderer::Describe(base);
        f.Field("renderMode", &ParticleSystemRenderer::renderMode).Field("mesh", &ParticleSystemRenderer::meshRef);
    }

    Mesh* mesh() const { return meshRef.get(); }
    void set_mesh(Mesh* m) { meshRef = m; }

    const Mesh* DrawnMesh() override;
    Bounds localBounds() const override;

private:
    std::unique_ptr<Mesh> _built;
    std::vector<Vec3> _pos, _nrm;
    std::vector<Vec2> _uv;
    std::vector<Color> _col;
    std::vector<int> _tris;
    Bounds _bounds;
};

}  // namespace rt

RT_ENUM_NAMES(rt::ParticleSystemRenderMode, {{"Billboard", 0}, {"Mesh", 4}});
