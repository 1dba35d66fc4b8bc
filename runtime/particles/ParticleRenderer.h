#pragma once
#include <memory>

#include "runtime/render/Mesh.h"
#include "runtime/render/Renderer.h"

namespace rt {

class ParticleActor;

// Draws the particles of the actor on this object as small balls with this renderer's material:
// the look of a poured sauce, or a debugging view of a soft body. The ball mesh is rebuilt in
// place each frame (no new mesh per frame).
class ParticleRenderer : public Renderer {
public:
    float radiusScale = 1.0f;  // serialized
    int ballDetail = 1;        // serialized: 0 octahedron, 1 subdivided once, 2 twice

    static void Describe(Fields<ParticleRenderer>& f) {
        auto base = f.template As<Renderer>();
        Renderer::Describe(base);
        f.Field("radiusScale", &ParticleRenderer::radiusScale).Field("ballDetail", &ParticleRenderer::ballDetail);
    }

    const Mesh* DrawnMesh() override;
    Bounds localBounds() const override;

private:
    void BuildBall();

    std::unique_ptr<Mesh> _mesh;
    std::vector<Vec3> _ball, _ballNormals;
    std::vector<int> _ballTris;
    int _builtDetail = -1;
    std::vector<Vec3> _pos, _nrm;
    std::vector<int> _tris;
    Bounds _bounds;
};

}  // namespace rt
