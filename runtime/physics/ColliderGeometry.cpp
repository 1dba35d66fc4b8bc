/*
 * Captures a collider as plain values and answers nearest-point queries on them. Capture folds the
 * scale into the shape, so local space here is the object's frame without scale, and going to
 * world space is only a rotation and a move. Closest rejects far points by the world box, solves
 * the shape in local space, then maps the result back. Meshes use an attached grid when it fits,
 * else a walk over the triangles.
 */
#include "runtime/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/GameObject.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/physics/TriangleGrid.h"

namespace rt {

namespace {

// Boxes the eight rotated corners; the bits of i pick the high or low side, so 5 is high x, low y,
// high z. The first corner starts the bounds, which keeps the world origin out of them.
Bounds WorldBox(const ColliderGeometry& g, const Vec3& lo, const Vec3& hi) {
    Bounds b;
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        Vec3 w = g.ToWorld(corner);
        if (first) b = Bounds(w, Vec3(0)), first = false;
        else b.Encapsulate(w);
    }
    return b;
}

float MaxAbs(const Vec3& v) { return std::max(std::abs(v.x), std::max(std::abs(v.y), std::abs(v.z))); }

}  // namespace

// Resets `out` first, so a grid must be attached after the capture. On failure kind stays None,
// which Closest answers with false.
bool ColliderGeometry::Capture(const Collider& c, ColliderGeometry& out) {
    out = ColliderGeometry();
    Transform* t = c.transform();
    if (!t) return false;
    out.position = t->position();
    out.rotation = t->rotation();
    out.scale = t->lossyScale();
    if (auto* s = dynamic_cast<const SphereCollider*>(&c)) {
        out.kind = Kind::Sphere;
        out.center = s->center() * out.scale;
        // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale
        // (1, -3, 2) becomes 1.5.
        out.radius = std::abs(s->radius()) * MaxAbs(out.scale);
        Vec3 r(out.radius);
        out.worldBounds = WorldBox(out, out.center - r, out.center + r);
    } else if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        out.kind = Kind::Box;
        out.center = b->center() * out.scale;
        out.half = glm::abs(b->size() * out.scale) * 0.5f;
        out.worldBounds = WorldBox(out, out.center - out.half, out.center + out.half);
    } else if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) {
        out.kind = Kind::Capsule;
        int axis = std::clamp(k->direction(), 0, 2);
        float across = 0;
        for (int i = 0; i < 3; ++i)
            if (i != axis) across = std::max(across, std::abs(out.scale[i]));
        out.axis = axis;
        out.center = k->center() * out.scale;
        out.radius = std::abs(k->radius()) * across;
        // The height includes the caps: height 2 and radius 0.5 at unit scale give 1 - 0.5 = 0.5.
        // A capsule shorter than its diameter gets 0 and acts as a sphere.
        out.halfSegment = std::max(0.0f, std::abs(k->height() * out.scale[axis]) * 0.5f - out.radius);
        Vec3 ext(out.radius);
        ext[axis] += out.halfSegment;
        out.worldBounds = WorldBox(out, out.center - ext, out.center + ext);
    } else if (auto* m = dynamic_cast<const MeshCollider*>(&c)) {
        const PhysicsMesh* mesh = m->sharedMesh().get();
        if (!mesh || mesh->positions.empty()) return false;
        out.kind = Kind::Mesh;
        // Borrowed pointer: the mesh must outlive this geometry.
        out.mesh = mesh;
        Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const Vec3& p : mesh->positions) {
            // Scaling before the min and max keeps the corners in order under a negative scale.
            Vec3 q = p * out.scale;
            lo = glm::min(lo, q), hi = glm::max(hi, q);
        }
        out.worldBounds = WorldBox(out, lo, hi);
    } else {
        return false;
    }
    return true;
}

namespace {

// Tests the triangles one by one in scaled local space, shrinking the search radius to the best
// hit so far. `out` is written only when a triangle lies within maxDistance.
bool MeshBrute(const PhysicsMesh& mesh, const Vec3& scale, const Vec3& q, float maxDistance, SurfacePoint& out) {
    float best = maxDistance * maxDistance;
    bool found = false;
    const size_t n = mesh.indices.size() / 3;
    for (size_t t = 0; t < n; ++t) {
        uint32_t i0 = mesh.indices[t * 3], i1 = mesh.indices[t * 3 + 1], i2 = mesh.indices[t * 3 + 2];
        if (i0 >= mesh.positions.size() || i1 >= mesh.positions.size() || i2 >= mesh.positions.size()) continue;
        Vec3 a = mesh.positions[i0] * scale, b = mesh.positions[i1] * scale, c = mesh.positions[i2] * scale;
        Vec3 cp = ClosestPointOnTriangle(q, a, b, c);
        Vec3 d = q - cp;
        float d2 = glm::dot(d, d);
        if (d2 > best) continue;
        Vec3 n3 = glm::cross(b - a, c - a);
        float len = glm::length(n3);
        // A triangle without area has no facing, so up stands in.
        Vec3 nrm = len > 1e-12f ? n3 / len : Vec3(0, 1, 0);
        best = d2;
        found = true;
        float dist = std::sqrt(d2);
        bool inside = glm::dot(d, nrm) < 0;
        out.point = cp;
        // Behind the face, d points inwards and is flipped. For a point 0.2 below an upward-facing
        // floor, d is (0, -0.2, 0), the normal (0, 1, 0) and the distance -0.2.
        out.normal = dist > 1e-6f ? (inside ? -d / dist : d / dist) : nrm;
        out.distance = inside ? -dist : dist;
    }
    return found;
}

}  // namespace

bool ColliderGeometry::Closest(const Vec3& p, float maxDistance, SurfacePoint& out) const {
    if (kind == Kind::None) return false;
    // A cheap reject before any shape maths; with an infinite range no point could fail it.
    if (std::isfinite(maxDistance)) {
        Vec3 lo = worldBounds.min() - Vec3(maxDistance), hi = worldBounds.max() + Vec3(maxDistance);
        if (p.x < lo.x || p.y < lo.y || p.z < lo.z || p.x > hi.x || p.y > hi.y || p.z > hi.z) return false;
    }
    Vec3 q = ToLocal(p);
    SurfacePoint s;
    switch (kind) {
        case Kind::Sphere: {
            Vec3 d = q - center;
            float len = glm::length(d);
            // At the exact centre no direction is nearest, so up is used to avoid dividing by
            // zero.
            s.normal = len > 1e-7f ? d / len : Vec3(0, 1, 0);
            s.point = center + s.normal * radius;
            s.distance = len - radius;
            break;
        }
        case Kind::Capsule: {
            // Clamping to the inner segment reduces the rest to a sphere around that point: with
            // halfSegment 0.5, a point 0.8 along the axis is measured from 0.5.
            float along = std::clamp((q - center)[axis], -halfSegment, halfSegment);
            Vec3 seg = center;
            seg[axis] += along;
            Vec3 d = q - seg;
            float len = glm::length(d);
            s.normal = len > 1e-7f ? d / len : Vec3(0, 1, 0);
            s.point = seg + s.normal * radius;
            s.distance = len - radius;
            break;
        }
        case Kind::Box: {
            Vec3 d = q - center;
            Vec3 c = glm::clamp(d, -half, half);
            // Clamping changes nothing when the point is inside or on the surface.
            if (c == d) {
                // Inside: leave through the nearest face.
                int best = 0;
                // With half extents of 1 and d = (0.9, 0, 0), the depths are 0.1, 1 and 1, so the
                // point leaves through +X at distance -0.1.
                float depth = half.x - std::abs(d.x);
                for (int i = 1; i < 3; ++i) {
                    float di = half[i] - std::abs(d[i]);
                    if (di < depth) depth = di, best = i;
                }
                Vec3 n(0);
                n[best] = d[best] >= 0 ? 1.0f : -1.0f;
                Vec3 onFace = d;
                onFace[best] = half[best] * n[best];
                s.point = center + onFace;
                s.normal = n;
                s.distance = -depth;
            } else {
                Vec3 diff = d - c;
                float len = glm::length(diff);
                s.point = center + c;
                // The clamp moved the point, so the length is not zero here.
                s.normal = diff / len;
                s.distance = len;
            }
            break;
        }
        case Kind::Mesh: {
            bool ok = false;
            // The grid holds triangles at its build scale, so after a scale change the slower walk
            // takes over.
            if (grid && grid->builtScale() == scale) {
                ok = grid->hasDistanceField() ? grid->FieldClosest(q, maxDistance, s) : grid->Closest(q, maxDistance, s);
            } else if (mesh) {
                ok = MeshBrute(*mesh, scale, q, maxDistance, s);
            }
            if (!ok) return false;
            break;
        }
        case Kind::None: return false;
    }
    // The box test lets corners through: for a unit sphere at the origin and range 0.5, (1.4, 1.4,
    // 0) passes it but lies about 0.98 away.
    if (s.distance > maxDistance) return false;
    out.point = ToWorld(s.point);
    out.normal = rotation * s.normal;
    // Rotation and translation keep lengths, so the local distance is also the world one.
    out.distance = s.distance;
    return true;
}

}  // namespace rt
