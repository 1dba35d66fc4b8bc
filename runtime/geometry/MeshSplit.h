#pragma once
#include <string>

#include "runtime/core/Math.h"
#include "runtime/render/Mesh.h"

namespace rt {

// A cutting plane: the points p with dot(normal, p - point) = 0; "above" is where the normal points.
struct SplitPlane {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
};

// Where the cut face's texture coordinates go: the face's bounding rectangle (in the plane) is
// mapped onto the rectangle from `start` with `size` in UV space. `square` keeps the face's shape
// (one scale for both axes, as large as fits); `centering` then centres it in the rectangle.
struct CapUvRect {
    Vec2 start{0, 0};
    Vec2 size{1, 1};
    bool square = true;
    bool centering = true;
};

enum class SplitStatus {
    Split,          // two closed pieces
    Missed,         // the plane does not cross the mesh: nothing made
    BadPlane,       // zero or non-finite normal or point
    OpenMesh,       // an edge not shared by exactly two faces
    BadMesh,        // no triangles, indices out of range, non-finite positions
    CapFailed,      // the cut outline could not be closed into loops
};
const char* SplitStatusName(SplitStatus s);

struct SplitResult {
    SplitStatus status = SplitStatus::Missed;
    int capTriangles = 0;  // per piece
    int capLoops = 0;      // outer outlines and holes
    bool ok() const { return status == SplitStatus::Split; }
};

// Cuts a closed triangle mesh (in its own space) into the part above the plane and the part below,
// each closed again by a cap over the cut: the cut edges are joined into loops, loops inside other
// loops become holes, and the cap goes into an extra sub-mesh of each piece with normals along the
// plane and both UV sets mapped by `capUv` (uv2 mapped the same). Vertex arrays the source has
// (normals, uv, uv2, colors) are interpolated at the cut; sub-meshes are kept in order.
SplitResult SplitMesh(const Mesh& source, const SplitPlane& plane, const CapUvRect& capUv, Mesh& above, Mesh& below);

// The volume a closed mesh encloses (positive for outward-facing triangles).
float MeshVolume(const Mesh& mesh);
// Whether every edge is shared by exactly two triangles with opposite directions.
bool IsClosedMesh(const Mesh& mesh);

}  // namespace rt
