/*
 * Holds an axis-aligned box and its containment, growth and overlap tests, which work on corners
 * derived from centre and half size.
 */
#pragma once
#include <algorithm>

#include "runtime/core/Math.h"

namespace rt {

// An axis-aligned box by centre and half size.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};

    Bounds() = default;
    // Takes the full size: size 4 gives extents 2.
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    void SetMinMax(const Vec3& lo, const Vec3& hi) {
        // Corners 1 and 5 give centre 3 and extents 2. Expects lo <= hi on each axis, or the
        // extents turn negative.
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    bool Contains(const Vec3& p) const {
        Vec3 lo = min(), hi = max();
        // Points on a face count as inside.
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    // A default box is the point at the origin, so growing it keeps the origin inside.
    void Encapsulate(const Vec3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) { SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }
    bool Intersects(const Bounds& b) const {
        Vec3 a0 = min(), a1 = max(), b0 = b.min(), b1 = b.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
};

}  // namespace rt
