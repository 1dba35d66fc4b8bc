/*
 * Answers two questions about a triangle mesh in its own space: which paint coordinates belong to
 * a point on the surface, and which surface point to use for a point off it. DynamicCanvas asks
 * the second first when the point may not touch the mesh, then passes the result to the first.
 * Both walk the triangle list and skip triangles with indices out of range.
 */
#include "game/paint/MeshOperator.h"

#include <algorithm>
#include <cmath>

#include "runtime/render/Mesh.h"

namespace sushi {
namespace {

// Serves two tests in LocalPointToUV: how far a point may lean out of a triangle's plane, as a
// cosine, and how far a weight may fall below zero.
constexpr float kTolerance = 0.01f;

// Twice the signed area: (0,0), (1,0), (0,1) gives 1, and swapping the last two gives -1. The sign
// cancels when two such areas are divided.
float Area2(const rt::Vec2& a, const rt::Vec2& b, const rt::Vec2& c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// Barycentric weights of p in the triangle (3D); false for a triangle without area.
bool Barycentric(const rt::Vec3& p, const rt::Vec3& a, const rt::Vec3& b, const rt::Vec3& c, rt::Vec3& out) {
    const rt::Vec3 v0 = b - a, v1 = c - a, v2 = p - a;
    const float d00 = glm::dot(v0, v0), d01 = glm::dot(v0, v1), d11 = glm::dot(v1, v1);
    const float d20 = glm::dot(v2, v0), d21 = glm::dot(v2, v1);
    const float den = d00 * d11 - d01 * d01;
    // Written as a negated comparison so that a NaN is rejected too.
    if (!(std::abs(den) > 1e-12f)) return false;
    const float v = (d11 * d20 - d01 * d21) / den, w = (d00 * d21 - d01 * d20) / den;
    out = {1 - v - w, v, w};
    return true;
}

}  // namespace

// DynamicCanvas also builds this from a temporary posed mesh, so triangles, vertices and
// coordinates must not depend on m afterwards.
MeshOperator::MeshOperator(const rt::Mesh& m)
    : mesh(&m), meshTriangles(m.triangles()), meshVertices(m.vertices()), meshUV(m.uv2()) {}

std::optional<rt::Vec2> MeshOperator::LocalPointToUV(const rt::Vec3& p, const rt::Mat4& mvp) const {
    if (!HasPaintUV()) return std::nullopt;
    const size_t n = meshVertices.size();
    for (size_t i = 0; i + 2 < meshTriangles.size(); i += 3) {
        const int i1 = meshTriangles[i], i2 = meshTriangles[i + 1], i3 = meshTriangles[i + 2];
        // The same indices are used on meshUV below, so it needs an entry for every vertex.
        if (i1 < 0 || i2 < 0 || i3 < 0 || static_cast<size_t>(std::max({i1, i2, i3})) >= n) continue;
        const rt::Vec3 &t1 = meshVertices[static_cast<size_t>(i1)], &t2 = meshVertices[static_cast<size_t>(i2)],
                       &t3 = meshVertices[static_cast<size_t>(i3)];
        const rt::Vec3 normal = glm::cross(t2 - t1, t3 - t1);
        const float nl = glm::length(normal);
        if (!(nl > 1e-12f)) continue;  // no area: takes no point
        const rt::Vec3 toP = p - t1;
        const float pl = glm::length(toP);
        // Compares directions, so the allowed height grows with the distance from t1: about 0.01
        // at 1 unit, 0.001 at 0.1. A point exactly on t1 has no direction and passes.
        if (pl > 0 && !(std::abs(glm::dot(normal / nl, toP / pl)) < kTolerance)) continue;
        rt::Vec3 bary;
        if (!Barycentric(p, t1, t2, t3, bary) || bary.x < -kTolerance || bary.y < -kTolerance || bary.z < -kTolerance)
            continue;
        const rt::Vec2 &uv1 = meshUV[static_cast<size_t>(i1)], &uv2 = meshUV[static_cast<size_t>(i2)],
                       &uv3 = meshUV[static_cast<size_t>(i3)];
        // Perspective-correct through the camera; where the projection has no area (seen edge-on,
        // or behind the camera) the plain weights on the mesh give the same point.
        const rt::Vec4 c1 = mvp * rt::Vec4(t1, 1), c2 = mvp * rt::Vec4(t2, 1), c3 = mvp * rt::Vec4(t3, 1), cp = mvp * rt::Vec4(p, 1);
        if (c1.w > 1e-6f && c2.w > 1e-6f && c3.w > 1e-6f && cp.w > 1e-6f) {
            const rt::Vec2 s1(c1.x / c1.w, c1.y / c1.w), s2(c2.x / c2.w, c2.y / c2.w), s3(c3.x / c3.w, c3.y / c3.w),
                sp(cp.x / cp.w, cp.y / cp.w);
            const float area = Area2(s1, s2, s3);
            if (std::abs(area) > 1e-12f) {
                // Each weight is the area opposite its corner, u for t2 and v for t3, over the
                // whole area on screen.
                const float u = Area2(sp, s3, s1) / area, v = Area2(sp, s1, s2) / area;
                const float den = (1 - u - v) / c1.w + u / c2.w + v / c3.w;
                if (std::abs(den) > 1e-12f) {
                    // Dividing by w undoes the perspective. Halfway on screen between coordinates
                    // 0 and 1 with w of 1 and 3, this gives (0.5 / 3) / (0.5 + 0.5 / 3) = 0.25,
                    // not 0.5.
                    const rt::Vec2 uv = ((1 - u - v) * uv1 / c1.w + u * uv2 / c2.w + v * uv3 / c3.w) / den;
                    if (std::isfinite(uv.x) && std::isfinite(uv.y)) return uv;
                }
            }
        }
        return uv1 * bary.x + uv2 * bary.y + uv3 * bary.z;
    }
    return std::nullopt;
}

std::optional<rt::Vec3> MeshOperator::NearestSurfacePoint(const rt::Vec3& p) const {
    if (meshVertices.empty()) return std::nullopt;
    size_t nearest = 0;
    float best = glm::dot(meshVertices[0] - p, meshVertices[0] - p);
    for (size_t i = 1; i < meshVertices.size(); ++i) {
        const float d = glm::dot(meshVertices[i] - p, meshVertices[i] - p);
        if (d < best) best = d, nearest = i;  // the first one on a tie
    }
    std::optional<rt::Vec3> out;
    float bestD = 0;
    const size_t n = meshVertices.size();
    for (size_t i = 0; i + 2 < meshTriangles.size(); i += 3) {
        const int a = meshTriangles[i], b = meshTriangles[i + 1], c = meshTriangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(std::max({a, b, c})) >= n) continue;
        // Only triangles touching the nearest vertex are tried. If it belongs to none, the vertex
        // itself is returned at the end.
        if (static_cast<size_t>(a) != nearest && static_cast<size_t>(b) != nearest && static_cast<size_t>(c) != nearest) continue;
        const rt::Vec3 q = TriangleSpaceProjection(p, meshVertices[static_cast<size_t>(a)], meshVertices[static_cast<size_t>(b)],
                                                   meshVertices[static_cast<size_t>(c)]);
        const float d = glm::dot(q - p, q - p);
        if (!out || d < bestD) out = q, bestD = d;
    }
    return out ? out : std::optional<rt::Vec3>(meshVertices[nearest]);
}

// Pulls the centroid toward the nearer corners, so the result lies in the triangle's plane. Equal
// distances give the centroid; distances 1, 2, 2 give weights 1, 0.5, 0.5, which lands halfway
// from the centroid to t1.
rt::Vec3 MeshOperator::TriangleSpaceProjection(const rt::Vec3& p, const rt::Vec3& t1, const rt::Vec3& t2, const rt::Vec3& t3) {
    const float d1 = glm::length(p - t1), d2 = glm::length(p - t2), d3 = glm::length(p - t3);
    const float m = std::min({d1, d2, d3});
    const rt::Vec3 c = (t1 + t2 + t3) / 3.0f;
    const float w1 = ((d2 - m) + (d3 - m)) / 2, w2 = ((d3 - m) + (d1 - m)) / 2, w3 = ((d1 - m) + (d2 - m)) / 2;
    return c + w1 * (t1 - c) + w2 * (t2 - c) + w3 * (t3 - c);
}

}  // namespace sushi
