/*
 * Samples points for a deformable body, groups them into clusters and pulls each cluster towards a
 * rotated copy of its rest shape. CreateParticles must come before any solving: it records the
 * world frame and scale, fills _rest, takes solver slots into _indices and builds the clusters.
 * After that, BeginSubstep rescales the rest offsets, SolveConstraints refits and moves the
 * clusters, and AfterStep lets the offsets creep, using the centre and rotation left by the last
 * fit. Particle numbers in a cluster index both _rest and _indices; solver arrays are reached
 * through _indices.
 */
#include "runtime/particles/SoftBody.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/particles/ParticleSolver.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/SkinnedMeshRenderer.h"

namespace rt {

namespace {

// Crossings of a +X ray from p with the mesh: odd means inside.
bool InsideMesh(const Mesh& m, const Vec3& p) {
    // From the centre of a cube the ray meets only the +X face, one crossing; from beyond the -X
    // face it meets two. The parity is meaningful only for a closed mesh.
    const auto& v = m.vertices();
    int crossings = 0;
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& t = m.GetTriangles(s);
        for (size_t k = 0; k + 2 < t.size(); k += 3) {
            const Vec3 &a = v[static_cast<size_t>(t[k])], &b = v[static_cast<size_t>(t[k + 1])], &c = v[static_cast<size_t>(t[k + 2])];
            // Project on the YZ plane; a slightly skewed point avoids hitting edges exactly.
            float py = p.y + 1.234e-5f, pz = p.z + 2.345e-5f;
            float d = (b.y - a.y) * (c.z - a.z) - (c.y - a.y) * (b.z - a.z);
            // d is twice the signed area of the projected triangle; near zero the triangle is
            // edge-on to the ray and the divisions below would blow up.
            if (std::abs(d) < 1e-12f) continue;
            float u = ((py - a.y) * (c.z - a.z) - (c.y - a.y) * (pz - a.z)) / d;
            float w = ((b.y - a.y) * (pz - a.z) - (py - a.y) * (b.z - a.z)) / d;
            if (u < 0 || w < 0 || u + w > 1) continue;
            float x = a.x + (b.x - a.x) * u + (c.x - a.x) * w;
            if (x > p.x) ++crossings;
        }
    }
    return (crossings & 1) != 0;
}

// Rotation part of A (Mueller et al. 2016): warm-started from q, a few fixed iterations.
Quat ExtractRotation(const glm::mat3& A, Quat q, int iterations) {
    // The summed cross products of matching columns give the axis and size of the turn still
    // missing between R and A, and q is turned by it. The small term in denom keeps the division
    // finite when A is near zero.
    for (int it = 0; it < iterations; ++it) {
        glm::mat3 R = glm::mat3_cast(q);
        Vec3 omega = glm::cross(R[0], A[0]) + glm::cross(R[1], A[1]) + glm::cross(R[2], A[2]);
        float denom = std::abs(glm::dot(R[0], A[0]) + glm::dot(R[1], A[1]) + glm::dot(R[2], A[2])) + 1e-9f;
        omega /= denom;
        float w = glm::length(omega);
        if (w < 1e-9f) break;
        q = glm::normalize(glm::angleAxis(w, omega / w) * q);
    }
    return q;
}

}  // namespace

void SoftBody::set_deformationResistance(float v) {
    // std::clamp lets NaN through, so non-finite values are dropped and the old resistance stays.
    if (!std::isfinite(v)) return;
    _resistance = std::clamp(v, 0.0f, 1.0f);
}

// Leaves at least one point in _rest on every path, which BuildClusters relies on for _rest[0].
// Explicit localParticles are taken whole, without the maxParticles limit.
void SoftBody::SampleParticles() {
    _rest.clear();
    if (!localParticles.empty()) {
        _rest = localParticles;
        return;
    }
    const Mesh* mesh = sourceMesh.get();
    if (!mesh)
        if (auto* sk = GetComponent<SkinnedMeshRenderer>()) mesh = sk->sharedMesh();
    if (!mesh)
        if (auto* mf = GetComponent<MeshFilter>()) mesh = mf->sharedMesh();
    if (!mesh || mesh->vertexCount() == 0) {
        _rest.push_back(Vec3(0));
        return;
    }
    Bounds b = mesh->bounds();
    if (b.size() == Vec3(0)) {
        Bounds c(mesh->vertices()[0], Vec3(0));
        for (const Vec3& p : mesh->vertices()) c.Encapsulate(p);
        b = c;
    }
    const int cap = std::max(1, maxParticles);
    float spacing = std::max(particleSpacing, 1e-3f);
    // Each failed attempt widens the spacing by a quarter, so the twelfth uses about 11.6 times
    // the first. If that is still too fine, the body becomes one particle at the centre of the
    // bounds.
    for (int attempt = 0; attempt < 12; ++attempt) {
        glm::ivec3 n;
        Vec3 size = b.size();
        // With spacing 0.1, a box of 1 x 0.5 x 0.02 gives 10 x 5 x 1 points: a thin axis still
        // gets one layer.
        for (int i = 0; i < 3; ++i) n[i] = std::max(1, static_cast<int>(std::round(size[i] / spacing)));
        // Each grid point is tested against the whole mesh, so a grid above eight times the cap
        // (512 points for 64) is coarsened before that work starts.
        if (static_cast<long>(n.x) * n.y * n.z > 8L * cap) {
            spacing *= 1.25f;
            continue;
        }
        std::vector<Vec3> all, inside;
        for (int z = 0; z < n.z; ++z)
            for (int y = 0; y < n.y; ++y)
                for (int x = 0; x < n.x; ++x) {
                    Vec3 p = b.min() + (Vec3(x, y, z) + Vec3(0.5f)) * size / Vec3(n);
                    all.push_back(p);
                    if (InsideMesh(*mesh, p)) inside.push_back(p);
                }
        // A mesh too thin for the grid (or open) keeps the whole grid.
        std::vector<Vec3>& pick = inside.empty() ? all : inside;
        if (static_cast<int>(pick.size()) > cap) {
            spacing *= 1.25f;
            continue;
        }
        _rest = std::move(pick);
        return;
    }
    _rest.push_back(b.center);
}

// Membership is measured in the object's space, but rest offsets are stored in world units and in
// the orientation at creation, so a fresh cluster fits with the identity rotation.
void SoftBody::BuildClusters() {
    _clusters.clear();
    const int n = static_cast<int>(_rest.size());
    Bounds b(_rest[0], Vec3(0));
    for (const Vec3& p : _rest) b.Encapsulate(p);
    float extent = glm::length(b.size());
    std::vector<Vec3> world(_rest.size());
    for (size_t i = 0; i < _rest.size(); ++i) world[i] = Vec3(_restFrame * Vec4(_rest[i], 1));
    auto make = [&](std::vector<int> members) {
        Cluster c;
        c.members = std::move(members);
        Vec3 sum(0);
        for (int m : c.members) sum += world[static_cast<size_t>(m)];
        c.center = sum / static_cast<float>(c.members.size());
        c.restCenter = c.center;
        for (int m : c.members) c.rest.push_back(world[static_cast<size_t>(m)] - c.center);
        _clusters.push_back(std::move(c));
    };
    if (n <= 12 || clusterRadius >= extent) {
        std::vector<int> all(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) all[static_cast<size_t>(i)] = i;
        make(std::move(all));
        return;
    }
    // Overlapping clusters around every particle; a lonely particle joins its nearest ones.
    const float r2 = clusterRadius * clusterRadius;
    for (int i = 0; i < n; ++i) {
        std::vector<int> members;
        for (int j = 0; j < n; ++j) {
            Vec3 d = _rest[static_cast<size_t>(j)] - _rest[static_cast<size_t>(i)];
            if (glm::dot(d, d) <= r2) members.push_back(j);
        }
        // The particle counts as its own neighbour here. Pairs sort by squared distance, then by
        // number, so ties always resolve the same way.
        if (members.size() < 4) {
            std::vector<std::pair<float, int>> byDistance;
            for (int j = 0; j < n; ++j) {
                Vec3 d = _rest[static_cast<size_t>(j)] - _rest[static_cast<size_t>(i)];
                byDistance.push_back({glm::dot(d, d), j});
            }
            std::sort(byDistance.begin(), byDistance.end());
            members.clear();
            for (size_t k = 0; k < byDistance.size() && k < 4; ++k) members.push_back(byDistance[k].second);
            std::sort(members.begin(), members.end());
        }
        make(std::move(members));
    }
}

// Uniform: a grow-in scales all axes alike, and rest shapes are kept in world units.
float SoftBody::ObjectScale() const {
    const Vec3 s = transform()->lossyScale();
    return std::max(std::max(std::abs(s.x), std::abs(s.y)), std::abs(s.z));
}

bool SoftBody::CreateParticles(ParticleSolver& solver) {
    // BuildClusters reads _restFrame, so it is set first. _followedScale restarts at 1 because the
    // new offsets already contain the current scale.
    _restFrame = transform()->localToWorldMatrix();
    _madeAtScale = ObjectScale();
    _followedScale = 1.0f;
    SampleParticles();
    if (_rest.empty()) return false;
    _indices.clear();
    solver.AllocateParticles(static_cast<int>(_rest.size()), _indices);
    const float r = std::max(particleRadius, 1e-4f);
    for (size_t k = 0; k < _indices.size(); ++k) {
        size_t u = static_cast<size_t>(_indices[k]);
        Vec3 w = Vec3(_restFrame * Vec4(_rest[k], 1));
        solver._pos[u] = solver._prev[u] = w;
        solver._vel[u] = Vec3(0);
        solver._radius[u] = r;
    }
    BuildClusters();
    return true;
}

// Fits a rigid motion of the rest offsets to the current positions, then moves each free particle
// part of the way to its fitted place. Positions change in place, so the next cluster sees what
// this one moved.
void SoftBody::MatchCluster(ParticleSolver& solver, Cluster& c, float stiffness) {
    const size_t m = c.members.size();
    Vec3 center(0);
    float total = 0;
    for (size_t k = 0; k < m; ++k) {
        size_t u = static_cast<size_t>(_indices[static_cast<size_t>(c.members[k])]);
        // Pinned particles weigh most: the cluster turns about them.
        float w = solver._pinned[u] || solver._invMass[u] <= 0 ? 100.0f : 1.0f;
        center += solver._pos[u] * w;
        total += w;
    }
    center /= total;
    glm::mat3 A(0.0f);
    for (size_t k = 0; k < m; ++k) {
        size_t u = static_cast<size_t>(_indices[static_cast<size_t>(c.members[k])]);
        A += glm::outerProduct(solver._pos[u] - center, c.rest[k]);
    }
    c.rotation = ExtractRotation(A, c.rotation, 3);
    c.center = center;
    const float share = stiffness;
    for (size_t k = 0; k < m; ++k) {
        size_t u = static_cast<size_t>(_indices[static_cast<size_t>(c.members[k])]);
        // Such particles take part in the fit but are not moved by it.
        if (solver._pinned[u] || solver._invMass[u] <= 0) continue;
        Vec3 goal = center + c.rotation * c.rest[k];
        solver._pos[u] += (goal - solver._pos[u]) * share;
    }
}

void SoftBody::SolveConstraints(ParticleSolver& solver, float h) {
    (void)h;
    if (_clusters.empty()) return;
    // Stiffness per iteration, so the result hardly depends on the iteration count.
    const int iters = std::max(1, solver.iterations);
    // With resistance 0.5 and 4 iterations, k is 1 - 0.5^(1/4), about 0.159; four passes of one
    // cluster leave 0.841^4 = 0.5 of the deviation.
    const float k = 1.0f - std::pow(1.0f - std::clamp(_resistance, 0.0f, 0.999f), 1.0f / static_cast<float>(iters));
    // With several clusters that share becomes about 0.239; the limit of 1 keeps a pull from
    // overshooting its goal.
    const float share = _clusters.size() > 1 ? std::min(1.0f, k * 1.5f) : k;
    for (Cluster& c : _clusters) MatchCluster(solver, c, share);
}

void SoftBody::BeginSubstep(ParticleSolver& solver, float h) {
    (void)solver, (void)h;
    if (_madeAtScale < 1e-6f) return;
    const float now = ObjectScale() / _madeAtScale;
    // Tiny changes leave _followedScale alone, so a slow drift adds up until it passes the
    // threshold. A near-zero scale is ignored because offsets shrunk to nothing could not be
    // scaled back up.
    if (!std::isfinite(now) || now < 1e-6f || std::abs(now - _followedScale) <= 1e-6f * _followedScale) return;
    // Scaling by the change since the last update keeps any plastic creep in the offsets. Made at
    // scale 0.5, an object going to 1 and then 1.5 gives ratios 2 and 1.5.
    const float ratio = now / _followedScale;
    for (Cluster& c : _clusters)
        for (Vec3& r : c.rest) r *= ratio;
    _followedScale = now;
}

void SoftBody::AfterStep(ParticleSolver& solver, float dt) {
    if (plasticity <= 0) return;
    // A little of the deformation stays: rest shapes creep towards the current one.
    const float a = std::clamp(plasticity * dt, 0.0f, 1.0f);
    for (Cluster& c : _clusters) {
        Quat inv = glm::inverse(c.rotation);
        for (size_t k = 0; k < c.members.size(); ++k) {
            size_t u = static_cast<size_t>(_indices[static_cast<size_t>(c.members[k])]);
            // Undoing the cluster's rotation lets only deformation, not turning, enter the rest
            // shape.
            Vec3 now = inv * (solver._pos[u] - c.center);
            // With plasticity 0.5 and dt 0.02, a is 0.01, so each call closes 1% of the gap.
            c.rest[k] += (now - c.rest[k]) * a;
        }
    }
}

RT_REGISTER_COMPONENT(SoftBody);

}  // namespace rt
