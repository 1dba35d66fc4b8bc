#pragma once
#include <cstdint>
#include <vector>

#include "runtime/core/Bounds.h"
#include "runtime/core/Math.h"

namespace rt {

struct PhysicsMesh;
struct SurfacePoint;

// Triangles of a mesh (scaled into the collider's rotated frame) bucketed in a uniform grid, for
// nearest-point queries without visiting every triangle; optionally a sampled signed distance
// field for constant-time queries of large meshes.
class TriangleGrid {
public:
    void Build(const PhysicsMesh& mesh, const Vec3& scale);
    // Samples a signed distance field of about `resolution` cells along the longest side.
    void BuildDistanceField(int resolution);
    bool hasDistanceField() const { return !_field.empty(); }
    const Vec3& builtScale() const { return _scale; }
    const Bounds& bounds() const { return _bounds; }
    bool empty() const { return _tris.empty(); }

    // Nearest point on the triangles within maxDistance of q (local frame).
    bool Closest(const Vec3& q, float maxDistance, SurfacePoint& out) const;
    // From the distance field (which must exist); false outside the field's box + maxDistance.
    bool FieldClosest(const Vec3& q, float maxDistance, SurfacePoint& out) const;

private:
    struct Tri {
        Vec3 a, b, c, n;
    };
    int CellIndex(int x, int y, int z) const { return (z * _dims.y + y) * _dims.x + x; }
    float FieldAt(int x, int y, int z) const;

    std::vector<Tri> _tris;
    std::vector<uint32_t> _cellStart;  // prefix sums: cell i holds _cellTris[_cellStart[i].._cellStart[i+1])
    std::vector<uint32_t> _cellTris;
    glm::ivec3 _dims{0, 0, 0};
    Vec3 _origin{0, 0, 0};
    float _cell = 1;
    Bounds _bounds;
    Vec3 _scale{1, 1, 1};
    mutable std::vector<uint32_t> _stamp;  // per triangle: last query that tested it
    mutable uint32_t _query = 0;

    std::vector<float> _field;
    glm::ivec3 _fieldDims{0, 0, 0};
    Vec3 _fieldOrigin{0, 0, 0};
    float _fieldCell = 1;
};

// Nearest point of triangle abc to p.
Vec3 ClosestPointOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c);

}  // namespace rt
