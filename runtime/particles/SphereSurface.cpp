/*
 * Turns a set of spheres into one triangle mesh by summing a falloff field on a grid and meshing
 * the level iso. Build sizes the grid from the usable spheres, adds up their fields, places a
 * vertex in each cell where the sign changes, joins the vertices with quads and finally settles
 * the winding. _field holds one value per grid point, _vertexOfCell one index per cell, with one
 * cell fewer than points along each axis. Both are scratch that each call overwrites, so one
 * object cannot run two builds at once.
 */
#include "runtime/particles/SphereSurface.h"

#include <algorithm>
#include <cmath>

namespace rt {

void SphereSurface::Build(const std::vector<Sphere>& spheres, std::vector<Vec3>& positions, std::vector<Vec3>& normals,
                          std::vector<int>& triangles) {
    positions.clear(), normals.clear(), triangles.clear();
    // At blend 1 the level iso would be 0, the same as empty space; the floor keeps it above that.
    const float b = std::max(blend, 1.05f);
    Vec3 lo(0), hi(0);
    float smallest = 0;
    bool any = false;
    for (const Sphere& s : spheres) {
        // Written so that a NaN radius fails too. The field loop repeats this test because the
        // grid is sized only for spheres that pass.
        if (!(s.radius > 0) || !std::isfinite(s.centre.x + s.centre.y + s.centre.z)) continue;
        const Vec3 reach(s.radius * b);
        lo = any ? glm::min(lo, s.centre - reach) : s.centre - reach;
        hi = any ? glm::max(hi, s.centre + reach) : s.centre + reach;
        smallest = any ? std::min(smallest, s.radius) : s.radius;
        any = true;
    }
    if (!any) return;
    const Vec3 extent = hi - lo;
    const int cap = std::clamp(maxCellsPerAxis, 4, 256);
    float cell = smallest / std::max(cellsPerRadius, 0.25f);
    // An extent of 10 with a cap of 64 gives cells of at least 10 / 62, about 0.161, however small
    // the smallest sphere is; the 2 held back are for the margin.
    cell = std::max(cell, std::max(extent.x, std::max(extent.y, extent.z)) / static_cast<float>(cap - 2));
    // One cell of margin all round, so the surface closes inside the grid.
    lo -= Vec3(cell);
    // These count points, not cells. One sphere of radius 0.5 at the default settings spans 2.5 in
    // cells of 0.25: 10 cells and 2 of margin need 13 points. The outermost points lie beyond
    // every sphere's reach, so their field is 0.
    const int nx = static_cast<int>(std::ceil(extent.x / cell)) + 3, ny = static_cast<int>(std::ceil(extent.y / cell)) + 3,
              nz = static_cast<int>(std::ceil(extent.z / cell)) + 3;
    auto at = [&](int x, int y, int z) { return (static_cast<size_t>(z) * static_cast<size_t>(ny) + static_cast<size_t>(y)) * static_cast<size_t>(nx) + static_cast<size_t>(x); };
    _field.assign(static_cast<size_t>(nx) * static_cast<size_t>(ny) * static_cast<size_t>(nz), 0.0f);
    for (const Sphere& s : spheres) {
        if (!(s.radius > 0) || !std::isfinite(s.centre.x + s.centre.y + s.centre.z)) continue;
        const float R = s.radius * b, inv = 1.0f / (R * R);
        const Vec3 g0 = (s.centre - Vec3(R) - lo) / cell, g1 = (s.centre + Vec3(R) - lo) / cell;
        const int x0 = std::max(0, static_cast<int>(std::floor(g0.x))), x1 = std::min(nx - 1, static_cast<int>(std::ceil(g1.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(g0.y))), y1 = std::min(ny - 1, static_cast<int>(std::ceil(g1.y)));
        const int z0 = std::max(0, static_cast<int>(std::floor(g0.z))), z1 = std::min(nz - 1, static_cast<int>(std::ceil(g1.z)));
        for (int z = z0; z <= z1; ++z)
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const Vec3 p = lo + Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) * cell;
                    const Vec3 d = p - s.centre;
                    const float q = 1.0f - glm::dot(d, d) * inv;
                    if (q > 0) _field[at(x, y, z)] += q * q * q;
                }
    }
    // A lone sphere's own radius is where the surface lies.
    const float k = 1.0f - 1.0f / (b * b);
    // At the sphere's own radius d²/R² is 1/b², so q there equals k. For blend 2.5, k is 0.84 and
    // iso about 0.593.
    const float iso = k * k * k;
    auto value = [&](int x, int y, int z) { return _field[at(x, y, z)] - iso; };
    // Central differences, clamped at the grid's border and not divided by the spacing, since only
    // the direction is used.
    auto gradient = [&](int x, int y, int z) {
        auto v = [&](int a, int b2, int c) {
            return _field[at(std::clamp(a, 0, nx - 1), std::clamp(b2, 0, ny - 1), std::clamp(c, 0, nz - 1))];
        };
        return Vec3(v(x + 1, y, z) - v(x - 1, y, z), v(x, y + 1, z) - v(x, y - 1, z), v(x, y, z + 1) - v(x, y, z - 1));
    };

    // Surface nets: a vertex in every cell the surface crosses, at the mean of its edge crossings.
    const int cx = nx - 1, cy = ny - 1, cz = nz - 1;
    auto cellAt = [&](int x, int y, int z) { return (static_cast<size_t>(z) * static_cast<size_t>(cy) + static_cast<size_t>(y)) * static_cast<size_t>(cx) + static_cast<size_t>(x); };
    _vertexOfCell.assign(static_cast<size_t>(cx) * static_cast<size_t>(cy) * static_cast<size_t>(cz), -1);
    // Corner numbers hold x in bit 0, y in bit 1 and z in bit 2; the edges run along X, then Y,
    // then Z, four each.
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int z = 0; z < cz; ++z)
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x) {
                float v[8];
                int inside = 0;
                for (int c = 0; c < 8; ++c) {
                    v[c] = value(x + (c & 1), y + ((c >> 1) & 1), z + ((c >> 2) & 1));
                    inside += v[c] > 0;
                }
                // Past this test at least one edge changes sign, so crossings cannot be 0 in the
                // division below.
                if (inside == 0 || inside == 8) continue;
                Vec3 sum(0), grad(0);
                int crossings = 0;
                for (const auto& e : kEdges) {
                    const float a = v[e[0]], bb = v[e[1]];
                    if ((a > 0) == (bb > 0)) continue;
                    // Linear zero between the corners: a = 0.3 and bb = -0.1 give t = 0.75.
                    const float t = a / (a - bb);
                    const Vec3 pa(static_cast<float>(e[0] & 1), static_cast<float>((e[0] >> 1) & 1), static_cast<float>((e[0] >> 2) & 1));
                    const Vec3 pb(static_cast<float>(e[1] & 1), static_cast<float>((e[1] >> 1) & 1), static_cast<float>((e[1] >> 2) & 1));
                    sum += pa + (pb - pa) * t;
                    ++crossings;
                }
                const Vec3 local = sum / static_cast<float>(crossings);
                for (int c = 0; c < 8; ++c) {
                    const Vec3 corner(static_cast<float>(c & 1), static_cast<float>((c >> 1) & 1), static_cast<float>((c >> 2) & 1));
                    // Trilinear weights: with local.x at 0.25, corners on the low x side get 0.75
                    // along that axis and the others 0.25.
                    const Vec3 w = glm::mix(Vec3(1) - local, local, corner);
                    grad += gradient(x + (c & 1), y + ((c >> 1) & 1), z + ((c >> 2) & 1)) * (w.x * w.y * w.z);
                }
                _vertexOfCell[cellAt(x, y, z)] = static_cast<int>(positions.size());
                positions.push_back(lo + (Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) + local) * cell);
                // The field rises inwards.
                const float len = glm::length(grad);
                normals.push_back(len > 1e-12f ? -grad / len : Vec3(0, 1, 0));
            }
    // A quad across every grid edge the surface crosses, joining the four cells around it.
    // Wound by which end of the edge is inside, the same way for every edge of an axis.
    auto emit = [&](int a, int b2, int c, int d, bool flip) {
        if (a < 0 || b2 < 0 || c < 0 || d < 0) return;
        // Swapping b2 and d reverses the winding but keeps the a-c diagonal.
        if (flip) std::swap(b2, d);
        triangles.insert(triangles.end(), {a, b2, c, a, c, d});
    };
    // Starting at 1 keeps the x - 1, y - 1 and z - 1 cells in range; the skipped border has a
    // field of 0, so no surface is lost.
    for (int z = 1; z < nz - 1; ++z)
        for (int y = 1; y < ny - 1; ++y)
            for (int x = 1; x < nx - 1; ++x) {
                const bool in = value(x, y, z) > 0;
                // Unflipped, the quads of an axis face its positive direction. Flipping when the
                // low end is inside makes them face inwards in both cases, and the volume test
                // below then turns the whole mesh round.
                if (x < cx && in != (value(x + 1, y, z) > 0))
                    emit(_vertexOfCell[cellAt(x, y - 1, z - 1)], _vertexOfCell[cellAt(x, y, z - 1)], _vertexOfCell[cellAt(x, y, z)],
                         _vertexOfCell[cellAt(x, y - 1, z)], in);
                if (y < cy && in != (value(x, y + 1, z) > 0))
                    emit(_vertexOfCell[cellAt(x - 1, y, z - 1)], _vertexOfCell[cellAt(x - 1, y, z)], _vertexOfCell[cellAt(x, y, z)],
                         _vertexOfCell[cellAt(x, y, z - 1)], in);
                if (z < cz && in != (value(x, y, z + 1) > 0))
                    emit(_vertexOfCell[cellAt(x - 1, y - 1, z)], _vertexOfCell[cellAt(x, y - 1, z)], _vertexOfCell[cellAt(x, y, z)],
                         _vertexOfCell[cellAt(x - 1, y, z)], in);
            }
    // Outward as a whole: the enclosed volume comes out positive.
    double volume = 0;
    // Each term is six times the signed volume of a tetrahedron with its tip at lo. Only the sign
    // of the sum is used.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vec3 &a = positions[static_cast<size_t>(triangles[t])], &b2 = positions[static_cast<size_t>(triangles[t + 1])],
                   &c = positions[static_cast<size_t>(triangles[t + 2])];
        volume += glm::dot(a - lo, glm::cross(b2 - lo, c - lo));
    }
    if (volume < 0)
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) std::swap(triangles[t + 1], triangles[t + 2]);
}

}  // namespace rt
