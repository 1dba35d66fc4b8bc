#pragma once
#include <vector>

#include "runtime/core/Math.h"

namespace rt {

class Texture;

// One screen-space quad of the interface. Corners in pixels (origin bottom-left) in the order
// bottom-left, top-left, top-right, bottom-right; uv is (uMin, vMin, uMax, vMax).
struct UIQuad {
    Vec2 corners[4];
    Vec4 uv{0, 0, 1, 1};
    Color color = Color::White();
    const Texture* texture = nullptr;  // null: plain colour
    bool clip = false;
    Vec4 clipRect{0, 0, 0, 0};  // x, y, width, height in pixels, when `clip`
};

// The interface drawn over the 3D view this frame, back to front. The UI fills it each frame
// before the render phase's draw (any hook of Phase::Render with order below 100, or earlier
// phases); the renderer draws it after every camera and empties it.
class UIDrawList {
public:
    void Add(const UIQuad& q) { _quads.push_back(q); }
    void Clear() { _quads.clear(); }
    const std::vector<UIQuad>& quads() const { return _quads; }
    bool empty() const { return _quads.empty(); }

private:
    std::vector<UIQuad> _quads;
};

}  // namespace rt
