/*
 * Turns the particles of a ParticleActor or ParticleSystem on the same object into spheres and
 * wraps them in one triangle mesh. DrawnMesh runs the whole path at each call: GatherSpheres fills
 * _spheres in local space, _surface builds vertices, normals and triangles from them, and these go
 * into a mesh kept between calls.
 */
#include "runtime/particles/ParticleSurfaceRenderer.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleActor.h"
#include "runtime/particles/ParticleSolver.h"
#include "runtime/particles/ParticleSystem.h"

namespace rt {

// In this object's space, where the mesh is drawn.
void ParticleSurfaceRenderer::GatherSpheres() {
    _spheres.clear();
    const Mat4 toLocal = transform()->worldToLocalMatrix();
    const Vec3 scale = transform()->lossyScale();
    // Solver radii are in world units, so they are divided by the largest axis scale: with scale
    // (2, 1, 1) a radius of 0.1 becomes 0.05. The floor avoids a division by zero on an object
    // scaled to nothing.
    const float inv = 1.0f / std::max(std::max(std::abs(scale.x), std::max(std::abs(scale.y), std::abs(scale.z))), 1e-6f);
    if (const ParticleActor* a = GetComponent<ParticleActor>(); a && a->solver()) {
        const ParticleSolver& s = *a->solver();
        for (int i : a->solverIndices())
            _spheres.push_back({Vec3(toLocal * Vec4(s.position(i), 1)), s.radius(i) * radiusScale * inv});
    }
    if (const ParticleSystem* ps = GetComponent<ParticleSystem>(); ps && ps->particleCount() > 0) {
        static thread_local std::vector<Particle> live;
        ps->GetParticles(live);
        const bool world = ps->main.simulationSpace == ParticleSystemSimulationSpace::World;
        for (const Particle& p : live)
            _spheres.push_back({world ? Vec3(toLocal * Vec4(p.position, 1)) : p.position,
                                0.5f * p.GetCurrentSize() * radiusScale * (world ? inv : 1.0f)});
    }
}

// Returns null when there is nothing to draw, and _bounds then keeps its last value. The renderer
// owns the returned mesh and overwrites it at the next call.
const Mesh* ParticleSurfaceRenderer::DrawnMesh() {
    GatherSpheres();
    if (_spheres.empty()) return nullptr;
    _surface.blend = blend;
    _surface.cellsPerRadius = cellsPerRadius;
    _surface.maxCellsPerAxis = maxCellsPerAxis;
    _surface.Build(_spheres, _pos, _nrm, _tris);
    if (_tris.empty()) return nullptr;
    if (!_mesh) _mesh = std::make_unique<Mesh>(), _mesh->set_name("Particle surface");
    Vec3 lo = _pos.front(), hi = _pos.front();
    for (const Vec3& p : _pos) lo = glm::min(lo, p), hi = glm::max(hi, p);
    _bounds = Bounds((lo + hi) * 0.5f, hi - lo);
    _mesh->set_vertices(_pos);
    _mesh->set_normals(_nrm);
    _mesh->SetTriangles(_tris, 0, false);
    _mesh->set_bounds(_bounds);
    return _mesh.get();
}

RT_REGISTER_COMPONENT(ParticleSurfaceRenderer);

}  // namespace rt
