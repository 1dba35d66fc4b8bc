/*
 * Builds simple meshes by pushing vertices, normals and texture coordinates into a Builder and
 * indexing them as triangles. The box shapes share CubeGrid, which walks six cube faces and lets a
 * callback turn each cube point into a vertex, while the round shapes loop over angles. Tri
 * settles the winding from the vertex normals, so vertices have to be added with correct normals
 * before a triangle names them. Build moves the arrays out, so one Builder makes one mesh.
 */
#include "runtime/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    std::vector<Vec3> pos, nrm;
    std::vector<Vec2> uv;
    std::vector<int> idx;

    // Equal positions are not merged. Hard edges and texture seams need separate vertices with
    // their own normal or coordinates.
    int Add(const Vec3& p, const Vec3& n, const Vec2& t) {
        pos.push_back(p), nrm.push_back(n), uv.push_back(t);
        return static_cast<int>(pos.size()) - 1;
    }
    // Winds each triangle so that its front (clockwise, left-handed) faces along the normals.
    void Tri(int a, int b, int c) {
        // For a 2 by 2 Plane the first triangle gives f = (0, -4, 0) against a normal sum of (0,
        // 3, 0). The dot product is -12, so b and c swap.
        Vec3 f = glm::cross(pos[b] - pos[a], pos[c] - pos[a]);
        if (glm::dot(f, nrm[a] + nrm[b] + nrm[c]) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // The corners must run around the outline, since the quad is split along a to c.
    void Quad(int a, int b, int c, int d) { Tri(a, b, c), Tri(a, c, d); }
    std::unique_ptr<Mesh> Build(const char* name) {
        auto m = std::make_unique<Mesh>();
        m->set_name(name);
        m->set_vertices(std::move(pos));
        m->set_normals(std::move(nrm));
        m->set_uv(std::move(uv));
        m->SetTriangles(std::move(idx), 0);
        return m;
    }
};

// A grid on each face of a cube of half-size 1; `place` maps a cube point to a vertex.
template <typename F>
void CubeGrid(Builder& b, int n, F place) {
    // Each row holds the face normal, then the two directions the grid spans.
    const Vec3 axes[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (auto& f : axes) {
        int base = static_cast<int>(b.pos.size());
        for (int j = 0; j <= n; ++j) {
            for (int i = 0; i <= n; ++i) {
                float s = -1 + 2.0f * i / n, t = -1 + 2.0f * j / n;
                Vec3 p = f[0] + f[1] * s + f[2] * t;
                Vec3 pos, nrm;
                place(p, f[0], pos, nrm);
                b.Add(pos, nrm, {static_cast<float>(i) / n, static_cast<float>(j) / n});
            }
        }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // A row has n + 1 vertices. With n = 2, base = 0, j = 1 and i = 0 the quad is 3,
                // 4, 7, 6.
                int a = base + j * (n + 1) + i;
                b.Quad(a, a + 1, a + n + 2, a + n + 1);
            }
    }
}

}  // namespace

std::unique_ptr<Mesh> Primitives::Box(const Vec3& size) {
    Builder b;
    Vec3 h = size * 0.5f;
    CubeGrid(b, 1, [&](const Vec3& p, const Vec3& face, Vec3& pos, Vec3& nrm) { pos = p * h, nrm = face; });
    return b.Build("Box");
}

std::unique_ptr<Mesh> Primitives::RoundedBox(const Vec3& size, float radius, int segments) {
    Builder b;
    Vec3 h = size * 0.5f;
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    Vec3 inner = h - Vec3(r);
    // The odd count leaves one middle cell between the two rims.
    const int seg = std::max(2, segments), n = seg * 2 + 1;
    // Grid lines: `seg` across each rounded rim and one quad over the flat middle.
    auto spread = [&](float c, float half, float in) {
        // Recovers the grid line from the cube coordinate, rounding away float error. With seg =
        // 2, half = 1 and in = 0.6 the six lines land at -1, -0.8, -0.6, 0.6, 0.8 and 1.
        int i = static_cast<int>(std::lround((c + 1) * 0.5f * n));
        if (i <= seg) return -half + (half - in) * static_cast<float>(i) / seg;
        return in + (half - in) * static_cast<float>(i - seg - 1) / seg;
    };
    CubeGrid(b, n, [&](const Vec3& p, const Vec3& face, Vec3& pos, Vec3& nrm) {
        Vec3 q(spread(p.x, h.x, inner.x), spread(p.y, h.y, inner.y), spread(p.z, h.z, inner.z));
        // The nearest point of the inner box is the centre of the rounding, and the vertex lies r
        // away from it along d. With radius 0 the two points coincide and d has no direction, so
        // the face normal stands in.
        Vec3 core = glm::clamp(q, -inner, inner);
        Vec3 d = q - core;
        float len = glm::length(d);
        nrm = len > 1e-6f ? d / len : face;
        pos = core + nrm * r;
    });
    return b.Build("RoundedBox");
}

std::unique_ptr<Mesh> Primitives::Sphere(float radius, int slices, int stacks) {
    Builder b;
    slices = std::max(3, slices), stacks = std::max(2, stacks);
    for (int j = 0; j <= stacks; ++j) {
        float v = static_cast<float>(j) / stacks, phi = v * kPi;
        // The last column repeats the first position with u = 1, so the texture does not run
        // backwards across the seam.
        for (int i = 0; i <= slices; ++i) {
            float u = static_cast<float>(i) / slices, th = u * 2 * kPi;
            Vec3 n(std::sin(phi) * std::cos(th), -std::cos(phi), std::sin(phi) * std::sin(th));
            b.Add(n * radius, n, {u, v});
        }
    }
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            int a = j * (slices + 1) + i;
            // All vertices of the first and last rows sit on a pole, so one triangle of each quad
            // there would have no area and is left out.
            if (j > 0) b.Tri(a, a + 1, a + slices + 2);
            if (j < stacks - 1) b.Tri(a, a + slices + 2, a + slices + 1);
        }
    return b.Build("Sphere");
}

std::unique_ptr<Mesh> Primitives::Cylinder(float radius, float height, int slices) {
    Builder b;
    slices = std::max(3, slices);
    float h = height * 0.5f;
    for (int i = 0; i <= slices; ++i) {
        float u = static_cast<float>(i) / slices, th = u * 2 * kPi;
        Vec3 n(std::cos(th), 0, std::sin(th));
        b.Add(n * radius + Vec3(0, -h, 0), n, {u, 0});
        b.Add(n * radius + Vec3(0, h, 0), n, {u, 1});
    }
    // Wall vertices come in pairs, bottom at 2 * i and top at 2 * i + 1.
    for (int i = 0; i < slices; ++i) b.Quad(2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2);
    // The caps get their own rim vertices because their normals point along Y, not outwards.
    for (float side : {-1.0f, 1.0f}) {
        Vec3 n(0, side, 0);
        int c = b.Add(Vec3(0, side * h, 0), n, {0.5f, 0.5f});
        int first = static_cast<int>(b.pos.size());
        for (int i = 0; i <= slices; ++i) {
            float th = static_cast<float>(i) / slices * 2 * kPi;
            b.Add(Vec3(std::cos(th) * radius, side * h, std::sin(th) * radius), n,
                  {0.5f + 0.5f * std::cos(th), 0.5f + 0.5f * std::sin(th)});
        }
        for (int i = 0; i < slices; ++i) b.Tri(c, first + i, first + i + 1);
    }
    return b.Build("Cylinder");
}

std::unique_ptr<Mesh> Primitives::Plane(float width, float depth) {
    Builder b;
    float x = width * 0.5f, z = depth * 0.5f;
    Vec3 up(0, 1, 0);
    int a = b.Add({-x, 0, -z}, up, {0, 0}), c = b.Add({x, 0, -z}, up, {1, 0});
    int d = b.Add({x, 0, z}, up, {1, 1}), e = b.Add({-x, 0, z}, up, {0, 1});
    b.Quad(a, c, d, e);
    return b.Build("Plane");
}

}  // namespace rt
