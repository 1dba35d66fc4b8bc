/*
 * Rectangle arithmetic on a corner and a size, with the far edges derived on each call.
 */
#pragma once
#include <algorithm>

#include "runtime/core/Math.h"

namespace rt {

// An axis-aligned rectangle: position of its lower-left corner and its size.
struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Points on any of the four edges count as inside.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    static UIRect MinMax(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
    UIRect Intersect(const UIRect& o) const {
        Vec2 lo = glm::max(min(), o.min()), hi = glm::min(max(), o.max());
        // Keeps the size from going negative: x spans 0 to 10 and 20 to 30 give lo 20 and hi 10,
        // raised to 20, so the width is 0.
        return MinMax(lo, glm::max(lo, hi));
    }
    bool operator==(const UIRect&) const = default;
};

}  // namespace rt
