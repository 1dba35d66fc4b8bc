#pragma once
#include <optional>
#include <vector>

#include "runtime/core/Math.h"

namespace rt {
class Mesh;
}

namespace sushi {

// A mesh's triangles, positions and second texture-coordinate set (the one painting addresses),
// with the look-ups that turn a point on the mesh into texture coordinates.
class MeshOperator {
public:
    explicit MeshOperator(const rt::Mesh& mesh);

    const rt::Mesh* mesh = nullptr;
    std::vector<int> meshTriangles;
    std::vector<rt::Vec3> meshVertices;  // local positions
    std::vector<rt::Vec2> meshUV;        // the second set

    // Painting needs a second set with one coordinate per vertex.
    bool HasPaintUV() const { return !meshVertices.empty() && meshUV.size() == meshVertices.size(); }

    // The second-set coordinates at a local point that lies on the mesh (within 0.01), by the
    // first triangle that takes it, interpolated perspective-correctly through `mvp` (projection x
    // view x local-to-world). None when no triangle takes the point.
    std::optional<rt::Vec2> LocalPointToUV(const rt::Vec3& p, const rt::Mat4& mvp) const;

    // A point near the mesh surface close to `p` (local): the projection into the triangles around
    // the nearest vertex that lies nearest to `p`. None for an empty mesh.
    std::optional<rt::Vec3> NearestSurfacePoint(const rt::Vec3& p) const;

    // The centroid moved towards the corners by weights from their distances to p; the weights
    // are not normalised, so the point lies near the triangle rather than on it.
    static rt::Vec3 TriangleSpaceProjection(const rt::Vec3& p, const rt::Vec3& t1, const rt::Vec3& t2, const rt::Vec3& t3);
};

}  // namespace sushi
