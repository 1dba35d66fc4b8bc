#pragma once
#include <memory>

#include "runtime/render/Mesh.h"

namespace rt {

// Simple shapes made in code, centred on the origin, with normals and texture coordinates.
class Primitives {
public:
    static std::unique_ptr<Mesh> Box(const Vec3& size);
    // A box whose edges and corners are rounded with `radius` (clamped to half the smallest side).
    static std::unique_ptr<Mesh> RoundedBox(const Vec3& size, float radius, int segments = 6);
    static std::unique_ptr<Mesh> Sphere(float radius, int slices = 24, int stacks = 16);
    // Along Y, from -height/2 to +height/2, capped.
    static std::unique_ptr<Mesh> Cylinder(float radius, float height, int slices = 32);
    // A flat quad in the XZ plane facing up.
    static std::unique_ptr<Mesh> Plane(float width, float depth);
};

}  // namespace rt
