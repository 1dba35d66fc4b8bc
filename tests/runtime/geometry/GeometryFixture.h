#pragma once
#include <cmath>
#include <memory>

#include "runtime/render/Mesh.h"

namespace geometry_test {

// A closed thick-walled tube along Y: a maki roll's rice ring around an empty core.
inline std::unique_ptr<rt::Mesh> Tube(float outer, float inner, float height, int slices = 24) {
    auto m = std::make_unique<rt::Mesh>();
    std::vector<rt::Vec3> p;
    std::vector<int> t;
    const float h = height * 0.5f;
    for (int i = 0; i < slices; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(slices);
        float c = std::cos(a), s = std::sin(a);
        p.push_back({outer * c, -h, outer * s});  // 4i: outer bottom
        p.push_back({outer * c, h, outer * s});   // 4i+1: outer top
        p.push_back({inner * c, -h, inner * s});  // 4i+2: inner bottom
        p.push_back({inner * c, h, inner * s});   // 4i+3: inner top
    }
    auto quad = [&](int a, int b, int c, int d, const rt::Vec3& out) {
        // Wind so that cross(b - a, c - a) points along `out`.
        rt::Vec3 f = glm::cross(p[b] - p[a], p[c] - p[a]);
        if (glm::dot(f, out) < 0) std::swap(b, d);
        t.insert(t.end(), {a, b, c, a, c, d});
    };
    for (int i = 0; i < slices; ++i) {
        int j = (i + 1) % slices;
        int ob = 4 * i, ot = ob + 1, ib = ob + 2, it = ob + 3;
        int ob2 = 4 * j, ot2 = ob2 + 1, ib2 = ob2 + 2, it2 = ob2 + 3;
        rt::Vec3 radial = glm::normalize(p[ob] + p[ob2]);
        radial.y = 0;
        quad(ob, ot, ot2, ob2, radial);     // outer wall faces out
        quad(ib, ib2, it2, it, -radial);    // inner wall faces the core
        quad(ot, it, it2, ot2, {0, 1, 0});  // top ring
        quad(ob, ob2, ib2, ib, {0, -1, 0}); // bottom ring
    }
    m->set_vertices(p);
    m->set_triangles(t);
    m->RecalculateNormals();
    return m;
}

}  // namespace geometry_test
