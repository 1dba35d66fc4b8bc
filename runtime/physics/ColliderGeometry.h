#pragma once
#include <memory>

#include "runtime/core/Bounds.h"
#include "runtime/core/Math.h"

namespace rt {

class Collider;
struct PhysicsMesh;
class TriangleGrid;

// The nearest point of a surface to a query point.
struct SurfacePoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};  // outward
    float distance = 0;    // signed: negative inside the shape
};

// A collider's shape and pose captured for our own queries (particle collisions, spring bones),
// so a per-step loop reads plain values instead of walking components. Recapture after the
// collider moves.
struct ColliderGeometry {
    enum class Kind { None, Sphere, Box, Capsule, Mesh };
    Kind kind = Kind::None;
    Vec3 position{0, 0, 0};  // the object's pose (scale is folded into the shape values)
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    Vec3 center{0, 0, 0};    // shape centre in the object's rotated frame, scaled
    Vec3 half{0, 0, 0};      // box half extents, scaled
    float radius = 0;        // sphere and capsule
    float halfSegment = 0;   // capsule: half the length of its inner segment
    int axis = 1;            // capsule axis
    const PhysicsMesh* mesh = nullptr;   // mesh colliders: triangles in the object's space (unscaled)
    const TriangleGrid* grid = nullptr;  // optional accelerator for `mesh`, built with `scale`
    Bounds worldBounds;

    // False (kind None) for colliders we cannot query: triggers are still captured.
    static bool Capture(const Collider& c, ColliderGeometry& out);

    // The nearest surface point within `maxDistance` of `p` (beyond it: false). Points inside
    // solid shapes report a negative distance. Open meshes use the facing of the nearest
    // triangle, so a point behind a floor reads as inside it.
    bool Closest(const Vec3& p, float maxDistance, SurfacePoint& out) const;

    Vec3 ToLocal(const Vec3& p) const { return glm::inverse(rotation) * (p - position); }
    Vec3 ToWorld(const Vec3& q) const { return position + rotation * q; }
};

}  // namespace rt
