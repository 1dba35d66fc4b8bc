#pragma once
#include <vector>

#include "runtime/core/Math.h"

namespace rt {

// One smooth surface around a set of spheres, as a liquid's particles look together: a blobby
// field (each sphere adds (1 - d²/R²)³ within R = blend × its radius), cut at the level where a
// lone sphere keeps its own radius, meshed by surface nets on a grid of `cellsPerRadius` cells
// to the smallest radius, coarsened to stay within `maxCellsPerAxis`. Neighbours a little apart
// merge into one skin; far ones stay drops of their own.
struct SphereSurface {
    struct Sphere {
        Vec3 centre;
        float radius;
    };
    float blend = 2.5f;
    float cellsPerRadius = 2.0f;
    int maxCellsPerAxis = 64;

    // Replaces the mesh in the vectors: positions, outward normals, triangles wound as the
    // runtime's meshes are (cross(b - a, c - a) points out).
    void Build(const std::vector<Sphere>& spheres, std::vector<Vec3>& positions, std::vector<Vec3>& normals,
               std::vector<int>& triangles);

private:
    std::vector<float> _field;
    std::vector<int> _vertexOfCell;
};

}  // namespace rt
