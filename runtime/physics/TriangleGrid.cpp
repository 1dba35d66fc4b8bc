/*
 * Answers nearest-surface queries against a triangle mesh. Build scales the mesh and sorts its
 * triangles into a uniform grid; Closest measures the triangles in cells within reach and signs
 * the distance by the side of the nearest face. BuildDistanceField samples Closest on a lattice,
 * and FieldClosest blends those samples into an approximate answer, turning to Closest outside the
 * lattice. Build comes first and drops any earlier field. Closest writes visit marks shared by its
 * calls, so two must not run at once on one grid.
 */
#include "runtime/physics/TriangleGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/physics/ColliderGeometry.h"
#include "runtime/physics/PhysicsMesh.h"

namespace rt {

Vec3 ClosestPointOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    // Voronoi regions of the triangle (Ericson, Real-Time Collision Detection 5.1.5).
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    // The six dot products place p against the corners along both edges. For a = (0,0,0), b =
    // (1,0,0), c = (0,1,0) and p = (0.25,0.25,1), no corner or edge test passes; va, vb, vc are
    // 0.5, 0.25, 0.25, and the result is (0.25,0.25,0).
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = va + vb + vc;
    // A triangle without area has no barycentric weights; corner a stands in rather than dividing
    // by zero.
    if (std::abs(denom) < 1e-30f) return a;
    float v = vb / denom, w = vc / denom;
    return a + ab * v + ac * w;
}

void TriangleGrid::Build(const PhysicsMesh& mesh, const Vec3& scale) {
    _tris.clear();
    _field.clear();
    _scale = scale;
    const size_t n = mesh.indices.size() / 3;
    _tris.reserve(n);
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (size_t t = 0; t < n; ++t) {
        uint32_t i0 = mesh.indices[t * 3], i1 = mesh.indices[t * 3 + 1], i2 = mesh.indices[t * 3 + 2];
        // A triangle with an index past the positions is left out, so _tris can be shorter than
        // the index list suggests.
        if (i0 >= mesh.positions.size() || i1 >= mesh.positions.size() || i2 >= mesh.positions.size()) continue;
        Tri tri{mesh.positions[i0] * scale, mesh.positions[i1] * scale, mesh.positions[i2] * scale, Vec3(0, 1, 0)};
        Vec3 c = glm::cross(tri.b - tri.a, tri.c - tri.a);
        float len = glm::length(c);
        // Slivers with almost no area keep the default up normal, avoiding a division by nearly
        // zero.
        if (len > 1e-12f) tri.n = c / len;
        lo = glm::min(lo, glm::min(tri.a, glm::min(tri.b, tri.c)));
        hi = glm::max(hi, glm::max(tri.a, glm::max(tri.b, tri.c)));
        _tris.push_back(tri);
    }
    // Closest raises _query before comparing, so a stamp of 0 means not yet visited.
    _stamp.assign(_tris.size(), 0);
    _query = 0;
    if (_tris.empty()) {
        _dims = {0, 0, 0};
        return;
    }
    _bounds.SetMinMax(lo, hi);
    // A flat mesh has no extent on one axis; the floor keeps the volume, and so the cell size,
    // above zero.
    Vec3 size = glm::max(hi - lo, Vec3(1e-4f));
    float longest = std::max(size.x, std::max(size.y, size.z));
    // About two triangles per occupied cell, never more than 64 cells a side.
    float cell = std::cbrt(size.x * size.y * size.z / static_cast<float>(_tris.size())) * 1.5f;
    _cell = std::max(cell, longest / 64.0f);
    _origin = lo;
    // A 10 x 10 x 10 box with 1000 triangles gets cells of 1.5, and 10 / 1.5 rounds up to 7 cells
    // a side.
    for (int i = 0; i < 3; ++i) _dims[i] = std::clamp(static_cast<int>(std::ceil(size[i] / _cell)), 1, 64);
    const size_t cells = static_cast<size_t>(_dims.x) * _dims.y * _dims.z;
    // One extra slot lets each count sit one place past its cell, so the running sum turns counts
    // into start offsets: cells holding 2, 0 and 3 give 0, 2, 2, 5.
    std::vector<uint32_t> counts(cells + 1, 0);
    auto range = [&](const Tri& t, glm::ivec3& a, glm::ivec3& b) {
        Vec3 tl = glm::min(t.a, glm::min(t.b, t.c)), th = glm::max(t.a, glm::max(t.b, t.c));
        for (int i = 0; i < 3; ++i) {
            // A vertex on the upper bound can land one past the last cell; the clamp brings it
            // back.
            a[i] = std::clamp(static_cast<int>((tl[i] - _origin[i]) / _cell), 0, _dims[i] - 1);
            b[i] = std::clamp(static_cast<int>((th[i] - _origin[i]) / _cell), 0, _dims[i] - 1);
        }
    };
    for (const Tri& t : _tris) {
        glm::ivec3 a, b;
        range(t, a, b);
        for (int z = a.z; z <= b.z; ++z)
            for (int y = a.y; y <= b.y; ++y)
                for (int x = a.x; x <= b.x; ++x) ++counts[CellIndex(x, y, z) + 1];
    }
    for (size_t i = 1; i <= cells; ++i) counts[i] += counts[i - 1];
    _cellStart = counts;
    _cellTris.assign(counts[cells], 0);
    // Write cursors, one per cell, starting at its offset. Both passes must use the same range, or
    // a cell would run into its neighbour's entries.
    std::vector<uint32_t> fill(counts.begin(), counts.end() - 1);
    for (uint32_t ti = 0; ti < _tris.size(); ++ti) {
        glm::ivec3 a, b;
        range(_tris[ti], a, b);
        for (int z = a.z; z <= b.z; ++z)
            for (int y = a.y; y <= b.y; ++y)
                for (int x = a.x; x <= b.x; ++x) _cellTris[fill[CellIndex(x, y, z)]++] = ti;
    }
}

bool TriangleGrid::Closest(const Vec3& q, float maxDistance, SurfacePoint& out) const {
    if (_tris.empty()) return false;
    // A new query number makes all old stamps stale without clearing them. On wrap-around to 0
    // they are cleared, as old numbers would come up again.
    if (++_query == 0) {
        std::fill(_stamp.begin(), _stamp.end(), 0);
        _query = 1;
    }
    float reach = std::isfinite(maxDistance) ? maxDistance : std::numeric_limits<float>::max();
    float best = std::isfinite(maxDistance) ? maxDistance * maxDistance : std::numeric_limits<float>::max();
    glm::ivec3 a, b;
    for (int i = 0; i < 3; ++i) {
        float lo = (q[i] - reach - _origin[i]) / _cell, hi = (q[i] + reach - _origin[i]) / _cell;
        if (hi < 0 || lo > static_cast<float>(_dims[i])) return false;
        // Limited as a float before the cast, because converting a value outside int's range is
        // undefined and reach may be huge.
        a[i] = std::clamp(static_cast<int>(std::floor(std::max(lo, -1.0f))), 0, _dims[i] - 1);
        b[i] = std::clamp(static_cast<int>(std::floor(std::min(hi, static_cast<float>(_dims[i])))), 0, _dims[i] - 1);
    }
    const Tri* bestTri = nullptr;
    Vec3 bestPoint(0);
    for (int z = a.z; z <= b.z; ++z)
        for (int y = a.y; y <= b.y; ++y)
            for (int x = a.x; x <= b.x; ++x) {
                int c = CellIndex(x, y, z);
                for (uint32_t k = _cellStart[c]; k < _cellStart[c + 1]; ++k) {
                    uint32_t ti = _cellTris[k];
                    // A triangle is listed in each cell its bounding box overlaps; the stamp has
                    // it measured once per query.
                    if (_stamp[ti] == _query) continue;
                    _stamp[ti] = _query;
                    const Tri& t = _tris[ti];
                    Vec3 cp = ClosestPointOnTriangle(q, t.a, t.b, t.c);
                    Vec3 d = q - cp;
                    float d2 = glm::dot(d, d);
                    // best starts at the squared limit, so a triangle exactly at maxDistance still
                    // counts.
                    if (d2 <= best) best = d2, bestTri = &t, bestPoint = cp;
                }
            }
    if (!bestTri) return false;
    Vec3 d = q - bestPoint;
    float dist = std::sqrt(best);
    // For a face with normal (0, 1, 0) and a point 0.5 below it, d is (0, -0.5, 0): the point is
    // inside, the distance is -0.5 and the normal is flipped to point up, out of the surface.
    bool inside = glm::dot(d, bestTri->n) < 0;
    out.point = bestPoint;
    out.normal = dist > 1e-6f ? (inside ? -d / dist : d / dist) : bestTri->n;
    out.distance = inside ? -dist : dist;
    return true;
}

void TriangleGrid::BuildDistanceField(int resolution) {
    _field.clear();
    if (_tris.empty()) return;
    resolution = std::clamp(resolution, 4, 96);
    Vec3 size = glm::max(_bounds.size(), Vec3(1e-4f));
    float longest = std::max(size.x, std::max(size.y, size.z));
    _fieldCell = longest / static_cast<float>(resolution);
    _fieldOrigin = _bounds.min() - Vec3(2 * _fieldCell);
    // Leaves two cells of margin on each side. With a longest side of 1 and resolution 16, the
    // cell is 0.0625 and that axis has 21 samples, from two cells before the box to two after.
    for (int i = 0; i < 3; ++i) _fieldDims[i] = static_cast<int>(std::ceil(size[i] / _fieldCell)) + 5;
    _field.resize(static_cast<size_t>(_fieldDims.x) * _fieldDims.y * _fieldDims.z);
    size_t k = 0;
    for (int z = 0; z < _fieldDims.z; ++z)
        for (int y = 0; y < _fieldDims.y; ++y)
            for (int x = 0; x < _fieldDims.x; ++x) {
                Vec3 p = _fieldOrigin + Vec3(x, y, z) * _fieldCell;
                SurfacePoint s;
                // Starting small keeps the search near the surface cheap. Doubling ends once some
                // triangle is in reach, and that hit is the nearest because all cells within reach
                // were scanned.
                float reach = _fieldCell * 2;
                while (!Closest(p, reach, s)) reach *= 2;
                // Written with x fastest, then y, then z, the order FieldAt uses to index.
                _field[k++] = s.distance;
            }
}

float TriangleGrid::FieldAt(int x, int y, int z) const {
    x = std::clamp(x, 0, _fieldDims.x - 1), y = std::clamp(y, 0, _fieldDims.y - 1), z = std::clamp(z, 0, _fieldDims.z - 1);
    return _field[(static_cast<size_t>(z) * _fieldDims.y + y) * _fieldDims.x + x];
}

bool TriangleGrid::FieldClosest(const Vec3& q, float maxDistance, SurfacePoint& out) const {
    if (_field.empty()) return false;
    Vec3 g = (q - _fieldOrigin) / _fieldCell;
    Vec3 top = Vec3(_fieldDims - 1);
    // The upper limit is excluded because the blend also reads the sample one past the cell on
    // each axis.
    if (g.x < 0 || g.y < 0 || g.z < 0 || g.x >= top.x || g.y >= top.y || g.z >= top.z) {
        // Outside the sampled box: the triangles answer.
        return Closest(q, maxDistance, out);
    }
    int x = static_cast<int>(g.x), y = static_cast<int>(g.y), z = static_cast<int>(g.z);
    Vec3 f = g - Vec3(x, y, z);
    float c[2][2][2];
    for (int dz = 0; dz < 2; ++dz)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) c[dz][dy][dx] = FieldAt(x + dx, y + dy, z + dz);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    // Blends the eight corner samples along x, then y, then z. The first digit of each name is the
    // z side, the second the y side.
    float c00 = lerp(c[0][0][0], c[0][0][1], f.x), c01 = lerp(c[0][1][0], c[0][1][1], f.x);
    float c10 = lerp(c[1][0][0], c[1][0][1], f.x), c11 = lerp(c[1][1][0], c[1][1][1], f.x);
    float d = lerp(lerp(c00, c01, f.y), lerp(c10, c11, f.y), f.z);
    // The distance is signed, so a point inside the surface passes however deep it lies.
    if (d > maxDistance) return false;
    Vec3 grad;
    // Slope of the blended distance, taken from differences between opposite corners. They are per
    // cell, not per unit, which does not matter once normalized.
    grad.x = lerp(lerp(c[0][0][1] - c[0][0][0], c[0][1][1] - c[0][1][0], f.y),
                  lerp(c[1][0][1] - c[1][0][0], c[1][1][1] - c[1][1][0], f.y), f.z);
    grad.y = lerp(c01 - c00, c11 - c10, f.z);
    grad.z = lerp(c10, c11, f.y) - lerp(c00, c01, f.y);
    float len = glm::length(grad);
    out.normal = len > 1e-9f ? grad / len : Vec3(0, 1, 0);
    out.distance = d;
    // Steps back along the slope by the distance, so the point is an estimate and need not lie
    // exactly on a triangle.
    out.point = q - out.normal * d;
    return true;
}

}  // namespace rt
