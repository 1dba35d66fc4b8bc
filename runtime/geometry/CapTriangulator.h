#pragma once
#include <vector>

#include "runtime/core/Math.h"

namespace rt {

// Triangulates polygons with holes in the plane: `loops` are closed outlines (no repeated last
// point); outlines wound counter-clockwise are outer boundaries, clockwise ones are holes and go
// into the smallest outer outline around them. Writes counter-clockwise triangles as indices into
// the concatenation of all loops. False when an outline is degenerate beyond repair.
bool TriangulateLoops(const std::vector<std::vector<glm::dvec2>>& loops, std::vector<int>& triangles);

}  // namespace rt
