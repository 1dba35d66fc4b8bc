/*
 * Turns a triangle mesh into a Bullet shape and, after a ray hit, works out which triangle and
 * texture coordinates were struck. BuildShape checks the mesh, then makes either a convex hull or
 * an exact triangle shape, with the scale baked into the points. The triangle shape only borrows
 * its arrays, so they are kept in members for as long as it lives. FillHitDetail goes back to the
 * unscaled mesh and its transform.
 */
#include "runtime/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <limits>

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/Physics.h"

namespace rt {

std::string PhysicsMesh::Problem() const {
    if (indices.empty() || positions.empty()) return "the mesh has no triangles";
    if (indices.size() % 3 != 0) return "the index count is not a multiple of 3";
    for (uint32_t i : indices)
        if (i >= positions.size()) return "an index points past the last position";
    for (const Vec3& p : positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return "a position is not a finite number";
    if (!uv0.empty() && uv0.size() != positions.size()) return "uv0 does not have one entry per position";
    if (!uv1.empty() && uv1.size() != positions.size()) return "uv1 does not have one entry per position";
    return {};
}

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // The triangle shape reads our arrays: leave the world before they go.
    LeaveWorld();
}

void MeshCollider::set_sharedMesh(std::shared_ptr<const PhysicsMesh> mesh) {
    _mesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::set_convex(bool value) {
    if (_convex == value) return;
    _convex = value;
    ShapeChanged();
}

// Returns null when there is no mesh or its data is unusable, and the collider then has no shape.
// A mesh not marked convex still becomes a hull when its body moves, which is why DependsOnMotion
// is true for it: switching the body between kinematic and dynamic needs another shape.
std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale, bool onMovingBody) {
    const std::string who = gameObject() ? gameObject()->name() : std::string("?");
    if (!_mesh) {
        Log::Warning("MeshCollider on {}: no mesh", who);
        return nullptr;
    }
    if (std::string problem = _mesh->Problem(); !problem.empty()) {
        Log::Warning("MeshCollider on {}: {}; the collider is left out", who, problem);
        return nullptr;
    }
    _meshScale = scale;
    if (_convex || onMovingBody) {
        if (!_convex)
            Log::Warning("MeshCollider on {}: a concave mesh on a moving body is used as its convex hull", who);
        auto hull = std::make_unique<btConvexHullShape>();
        // The false puts off the bounds update, which would otherwise run for each point;
        // recalcLocalAabb does it once for the whole hull.
        for (const Vec3& p : _mesh->positions) hull->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        _usingHull = true;
        return hull;
    }
    std::vector<float> vertices;
    vertices.reserve(_mesh->positions.size() * 3);
    for (const Vec3& p : _mesh->positions) {
        vertices.push_back(p.x * scale.x);
        vertices.push_back(p.y * scale.y);
        vertices.push_back(p.z * scale.z);
    }
    std::vector<int> indices(_mesh->indices.begin(), _mesh->indices.end());
    auto triangles = std::make_unique<btTriangleIndexVertexArray>(
        _mesh->triangleCount(), indices.data(), 3 * static_cast<int>(sizeof(int)), static_cast<int>(_mesh->positions.size()),
        vertices.data(), 3 * static_cast<int>(sizeof(float)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    // The previous shape (if any) is dropped by the caller after this returns; it does not read
    // the arrays on its way out.
    _vertexData.swap(vertices);
    // Swapping vectors exchanges their heap buffers without moving the elements, so the pointers
    // already given to Bullet stay valid. Copying here would leave the shape reading the freed
    // locals.
    _indexData.swap(indices);
    _triangles.swap(triangles);
    _usingHull = false;
    return shape;
}

namespace {

// Ray against a triangle, both sides; distance along the ray or -1.
float RayTriangle(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, const Vec3& c) {
    // Solves for the barycentric weights u and v and then the distance. The 1e-4 slack lets a ray
    // on an edge shared by two triangles hit at least one in spite of rounding. A triangle behind
    // the origin gives a negative distance, which the caller treats as a miss.
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 p = glm::cross(d, e2);
    float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-12f) return -1;
    float inv = 1.0f / det;
    Vec3 s = o - a;
    float u = glm::dot(s, p) * inv;
    if (u < -1e-4f || u > 1 + 1e-4f) return -1;
    Vec3 q = glm::cross(s, e1);
    float v = glm::dot(d, q) * inv;
    if (v < -1e-4f || u + v > 1 + 1e-4f) return -1;
    return glm::dot(e2, q) * inv;
}

}  // namespace

void MeshCollider::FillHitDetail(RaycastHit& hit, int bulletTriangle, const Vec3& rayOrigin, const Vec3& rayDir) const {
    if (!_mesh || !_mesh->Problem().empty()) return;
    const Transform* t = transform();
    const auto& pos = _mesh->positions;
    const auto& idx = _mesh->indices;
    auto world = [&](int tri, int k) { return t->TransformPoint(pos[idx[static_cast<size_t>(tri * 3 + k)]]); };
    int tri = bulletTriangle;
    if (tri < 0 || tri >= _mesh->triangleCount()) {
        // A hull hit: the mesh triangle nearest the hit point along the ray.
        tri = -1;
        float bestGap = std::numeric_limits<float>::infinity();
        for (int i = 0; i < _mesh->triangleCount(); ++i) {
            float d = RayTriangle(rayOrigin, rayDir, world(i, 0), world(i, 1), world(i, 2));
            if (d < 0) continue;
            // The hull's surface may lie off the real mesh, so the triangle whose distance is
            // closest to the hull hit is chosen: for a hit at 5, a triangle at 5.2 beats one at
            // 4.5.
            float gap = std::abs(d - hit.distance);
            if (gap < bestGap) {
                bestGap = gap;
                tri = i;
            }
        }
        if (tri < 0) return;
    }
    Vec3 a = world(tri, 0), b = world(tri, 1), c = world(tri, 2);
    // Solves for the weights of b and c from dot products; a gets the remainder. The midpoint of
    // edge ab gives wb = 0.5, wc = 0 and wa = 0.5.
    Vec3 v0 = b - a, v1 = c - a, v2 = hit.point - a;
    float d00 = glm::dot(v0, v0), d01 = glm::dot(v0, v1), d11 = glm::dot(v1, v1);
    float d20 = glm::dot(v2, v0), d21 = glm::dot(v2, v1);
    float den = d00 * d11 - d01 * d01;
    // A triangle with no area has no weights, so the hit keeps its default index and coordinates.
    if (std::abs(den) < 1e-20f) return;
    float wb = (d11 * d20 - d01 * d21) / den;
    float wc = (d00 * d21 - d01 * d20) / den;
    float wa = 1 - wb - wc;
    hit.triangleIndex = tri;
    auto lerp = [&](const std::vector<Vec2>& uv) {
        if (uv.empty()) return Vec2(0, 0);
        return uv[idx[static_cast<size_t>(tri * 3)]] * wa + uv[idx[static_cast<size_t>(tri * 3 + 1)]] * wb +
               uv[idx[static_cast<size_t>(tri * 3 + 2)]] * wc;
    };
    hit.textureCoord = lerp(_mesh->uv0);
    hit.textureCoord2 = lerp(_mesh->uv1);
}

RT_REGISTER_COMPONENT(MeshCollider);

}  // namespace rt
