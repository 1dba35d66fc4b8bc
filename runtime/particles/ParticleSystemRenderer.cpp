/*
 * Turns the live particles of the sibling ParticleSystem into one mesh in this object's local
 * space. DrawnMesh copies the particles out, appends four corners or a whole shape mesh for each
 * to the member arrays, then loads those arrays into the reused `_built`. The same pass grows
 * `_bounds`, which localBounds hands out, so bounds are those of the last mesh built. With no
 * particles or no usable shape it returns null before touching either.
 */
#include "runtime/particles/ParticleSystemRenderer.h"

#include <algorithm>

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/render/Camera.h"

namespace rt {

const Mesh* ParticleSystemRenderer::DrawnMesh() {
    ParticleSystem* ps = GetComponent<ParticleSystem>();
    if (!ps || ps->particleCount() == 0) return nullptr;
    const Mesh* shape = renderMode == ParticleSystemRenderMode::Mesh ? mesh() : nullptr;
    if (renderMode == ParticleSystemRenderMode::Mesh && (!shape || shape->vertexCount() == 0)) return nullptr;
    if (!_built) _built = std::make_unique<Mesh>(), _built->set_name("ParticleSystem");

    // Shared by the renderers on this thread and never shrunk here, so it may hold stale particles
    // past the end; only the first `n` belong to this call.
    thread_local std::vector<Particle> live;
    int n = ps->GetParticles(live);
    const bool world = ps->main.simulationSpace == ParticleSystemSimulationSpace::World;
    const Mat4 toLocal = transform()->worldToLocalMatrix();
    const Quat invRot = glm::inverse(transform()->rotation());
    // Billboards face the main camera (or look down -Z without one).
    Vec3 right(1, 0, 0), up(0, 1, 0), back(0, 0, -1);
    if (Camera* cam = Camera::main()) {
        Quat q = cam->transform()->rotation();
        right = q * Vec3(1, 0, 0), up = q * Vec3(0, 1, 0), back = q * Vec3(0, 0, -1);
    }
    // Vertices are written in object space, so the object's own rotation is taken out of the
    // camera axes here.
    right = invRot * right, up = invRot * up, back = invRot * back;

    _pos.clear(), _nrm.clear(), _uv.clear(), _col.clear(), _tris.clear();
    bool first = true;
    for (int i = 0; i < n; ++i) {
        const Particle& p = live[static_cast<size_t>(i)];
        Vec3 c = world ? Vec3(toLocal * Vec4(p.position, 1)) : p.position;
        float s = p.startSize;
        // Index of this particle's first vertex: the second quad has base 4 and triangles 4, 5, 6
        // and 4, 6, 7.
        int base = static_cast<int>(_pos.size());
        if (shape) {
            Quat r = math::Euler(p.rotation3D);
            // World-simulated rotations are relative to the world and need the object's rotation
            // removed; local ones are already in object space.
            if (world) r = invRot * r;
            const auto& v = shape->vertices();
            const auto& nv = shape->normals();
            for (size_t k = 0; k < v.size(); ++k) {
                _pos.push_back(c + r * (v[k] * s));
                // A shape without one normal per vertex gets the billboard normal, which keeps the
                // vertex arrays equally long.
                _nrm.push_back(nv.size() == v.size() ? r * nv[k] : back);
                _uv.push_back(shape->uv().size() == v.size() ? shape->uv()[k] : Vec2(0));
                _col.push_back(p.startColor);
            }
            for (int t : shape->triangles()) _tris.push_back(base + t);
        } else {
            float h = s * 0.5f;
            const Vec3 corners[4] = {c - right * h - up * h, c - right * h + up * h, c + right * h + up * h, c + right * h - up * h};
            const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (int k = 0; k < 4; ++k) _pos.push_back(corners[k]), _nrm.push_back(back), _uv.push_back(uvs[k]), _col.push_back(p.startColor);
            _tris.insert(_tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        // Quad corners lie about 0.71 × size from the centre, so this box holds them however the
        // camera is turned.
        Bounds b(c, Vec3(s * 2));
        if (first) _bounds = b, first = false;
        else _bounds.Encapsulate(b);
    }
    _built->Clear();
    _built->set_vertices(_pos);
    _built->set_normals(_nrm);
    _built->set_uv(_uv);
    _built->set_colors(_col);
    _built->SetTriangles(_tris, 0, false);
    _built->set_bounds(_bounds);
    return _built.get();
}

Bounds ParticleSystemRenderer::localBounds() const { return _bounds; }

RT_REGISTER_COMPONENT(ParticleSystemRenderer);

}  // namespace rt
