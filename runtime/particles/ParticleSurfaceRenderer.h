#pragma once
#include <memory>
#include <vector>

#include "runtime/particles/SphereSurface.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/Renderer.h"

namespace rt {

// Draws the particles on this object (a particle actor's, such as a fluid, or an effect particle
// system's) as one smooth surface with this renderer's material: a poured sauce reads as a
// liquid, not as beads. The mesh is rebuilt in place each frame.
class ParticleSurfaceRenderer : public Renderer {
public:
    float radiusScale = 1.0f;      // serialized: of each particle's radius (a system's: half its size)
    float blend = 2.5f;            // serialized: how far particles reach out to merge, in radii
    float cellsPerRadius = 2.0f;   // serialized: detail of the surface
    int maxCellsPerAxis = 64;      // serialized: the most it spends on a wide pool

    static void Describe(Fields<ParticleSurfaceRenderer>& f) {
        auto base = f.template As<Renderer>();
        Renderer::Describe(base);
        f.Field("radiusScale", &ParticleSurfaceRenderer::radiusScale)
            .Field("blend", &ParticleSurfaceRenderer::blend)
            .Field("cellsPerRadius", &ParticleSurfaceRenderer::cellsPerRadius)
            .Field("maxCellsPerAxis", &ParticleSurfaceRenderer::maxCellsPerAxis);
    }

    const Mesh* DrawnMesh() override;
    Bounds localBounds() const override { return _bounds; }

private:
    void GatherSpheres();

    std::unique_ptr<Mesh> _mesh;
    SphereSurface _surface;
    std::vector<SphereSurface::Sphere> _spheres;
    std::vector<Vec3> _pos, _nrm;
    std::vector<int> _tris;
    Bounds _bounds;
};

}  // namespace rt
