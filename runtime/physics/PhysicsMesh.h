#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/Math.h"

namespace rt {

// Triangle data a mesh collider is built from. Triangles wind so that cross(b - a, c - a) points
// out of the surface; a ray only hits a triangle from that side. uv0/uv1 are either empty or
// one per position.
struct PhysicsMesh {
    std::vector<Vec3> positions;
    std::vector<uint32_t> indices;
    std::vector<Vec2> uv0;
    std::vector<Vec2> uv1;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Empty when the data can be used; otherwise what is wrong with it.
    std::string Problem() const;
};

}  // namespace rt
