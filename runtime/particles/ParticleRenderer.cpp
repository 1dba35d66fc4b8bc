/*
 * Builds one mesh holding a small ball for each particle of the actor on the same object.
 * BuildBall prepares a unit ball that is kept until the detail changes; DrawnMesh copies it to the
 * particle positions in this object's local space and refills the same mesh. The bounds gathered
 * on the way are what localBounds returns, so they date from the last DrawnMesh call that had
 * particles.
 */
#include "runtime/particles/ParticleRenderer.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleActor.h"
#include "runtime/particles/ParticleSolver.h"

namespace rt {

void ParticleRenderer::BuildBall() {
    // An octahedron, subdivided and pushed onto the unit sphere.
    _ball = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    _ballTris = {0, 2, 4, 4, 2, 1, 1, 2, 5, 5, 2, 0, 4, 3, 0, 1, 3, 4, 5, 3, 1, 0, 3, 5};
    const int detail = std::clamp(ballDetail, 0, 2);
    // Each pass turns one triangle into four: 8, 32, then 128 faces. Midpoints are not shared
    // between neighbouring triangles, so the vertices go from 6 to 30 to 126.
    for (int d = 0; d < detail; ++d) {
        std::vector<int> next;
        for (size_t t = 0; t + 2 < _ballTris.size(); t += 3) {
            int a = _ballTris[t], b = _ballTris[t + 1], c = _ballTris[t + 2];
            auto mid = [&](int x, int y) {
                _ball.push_back(glm::normalize(_ball[static_cast<size_t>(x)] + _ball[static_cast<size_t>(y)]));
                return static_cast<int>(_ball.size()) - 1;
            };
            int ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            // Three corner triangles and the middle one, in the same turning order as their
            // parent.
            next.insert(next.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
        }
        _ballTris = std::move(next);
    }
    // Wind every face outward (clockwise seen from outside).
    for (size_t t = 0; t + 2 < _ballTris.size(); t += 3) {
        const Vec3 &a = _ball[static_cast<size_t>(_ballTris[t])], &b = _ball[static_cast<size_t>(_ballTris[t + 1])],
                   &c = _ball[static_cast<size_t>(_ballTris[t + 2])];
        // a + b + c points away from the centre, so a negative product means the face looks
        // inward, and swapping two corners turns it. The first face of the octahedron gives (1, 1,
        // 1) for both vectors, a product of 3, and stays.
        if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0) std::swap(_ballTris[t + 1], _ballTris[t + 2]);
    }
    // On a unit sphere around the origin, a vertex is its own normal.
    _ballNormals = _ball;
    _builtDetail = detail;
}

const Mesh* ParticleRenderer::DrawnMesh() {
    ParticleActor* a = GetComponent<ParticleActor>();
    if (!a || !a->solver() || a->particleCount() == 0) return nullptr;
    // Compares the clamped value, so a setting of 5 counts as 2 and does not rebuild the ball on
    // every call.
    if (_builtDetail != std::clamp(ballDetail, 0, 2)) BuildBall();
    if (!_mesh) _mesh = std::make_unique<Mesh>(), _mesh->set_name("Particles");
    const ParticleSolver& s = *a->solver();
    const Mat4 toLocal = transform()->worldToLocalMatrix();
    const Vec3 scale = transform()->lossyScale();
    // Radii are in world units but the vertices are local, so the object's scale is divided out:
    // at scale 2, a radius of 0.05 becomes 0.025. The floor avoids dividing by zero on a flattened
    // axis.
    const Vec3 inv(1.0f / std::max(std::abs(scale.x), 1e-6f), 1.0f / std::max(std::abs(scale.y), 1e-6f),
                   1.0f / std::max(std::abs(scale.z), 1e-6f));
    const size_t n = static_cast<size_t>(a->particleCount()), bv = _ball.size();
    _pos.resize(n * bv), _nrm.resize(n * bv), _tris.resize(n * _ballTris.size());
    bool first = true;
    for (size_t k = 0; k < n; ++k) {
        int i = a->solverIndices()[k];
        Vec3 c = Vec3(toLocal * Vec4(s.position(i), 1));
        float r = s.radius(i) * radiusScale;
        for (size_t v = 0; v < bv; ++v) {
            _pos[k * bv + v] = c + _ball[v] * r * inv;
            _nrm[k * bv + v] = _ballNormals[v];
        }
        // Shifts the ball's indices to this particle's block of vertices; with 30 per ball,
        // particle 2 starts at 60.
        for (size_t t = 0; t < _ballTris.size(); ++t) _tris[k * _ballTris.size() + t] = static_cast<int>(k * bv) + _ballTris[t];
        Bounds b(c, Vec3(2 * r) * inv);
        // Starting from the first ball keeps the previous frame's box out of the new one.
        if (first) _bounds = b, first = false;
        else _bounds.Encapsulate(b);
    }
    _mesh->set_vertices(_pos);
    _mesh->set_normals(_nrm);
    _mesh->SetTriangles(_tris, 0, false);
    _mesh->set_bounds(_bounds);
    return _mesh.get();
}

Bounds ParticleRenderer::localBounds() const { return _bounds; }

RT_REGISTER_COMPONENT(ParticleRenderer);

}  // namespace rt
