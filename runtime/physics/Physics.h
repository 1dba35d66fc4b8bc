#pragma once
#include <limits>
#include <vector>

#include "runtime/core/Layers.h"
#include "runtime/core/Math.h"

namespace rt {

class Collider;
class Rigidbody;
class Transform;

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length

    Ray() = default;
    Ray(const Vec3& o, const Vec3& d);
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }

    // The ray through a screen point (pixels, origin bottom-left) of a camera whose world-to-clip
    // matrix is `worldToClip` (clip z from -1 at the near plane to 1 at the far plane). It starts
    // on the near plane.
    static Ray FromScreenPoint(const Vec2& screenPoint, const Vec2& screenSize, const Mat4& worldToClip);
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    // Mesh colliders only; -1 and (0, 0) elsewhere.
    int triangleIndex = -1;
    Vec2 textureCoord{0, 0};
    Vec2 textureCoord2{0, 0};

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// The physics scene of the current engine, as the game calls it.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vec3 gravity();
    static void set_gravity(const Vec3& g);
    // Constraint-solver passes per physics step (default 10); clamped to 1-255.
    static int defaultSolverIterations();
    static void set_defaultSolverIterations(int n);
    // Whether ray casts hit trigger colliders when a call does not say (default true).
    static bool queriesHitTriggers();
    static void set_queriesHitTriggers(bool v);

    // The closest hit along the ray within maxDistance, on layers of layerMask. A collider the ray
    // starts inside is not hit; mesh triangles are hit from their front side only.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray (one per collider), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                              int layerMask = LayerMask::kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = LayerMask::kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Stops (or restores) contacts and trigger messages between two colliders.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(Collider* a, Collider* b);

    // Brings the physics scene up to date with transforms and components now, not at the next step.
    static void SyncTransforms();
};

}  // namespace rt
