#pragma once
#include <vector>

#include "runtime/core/Math.h"
#include "runtime/core/Object.h"
#include "runtime/ui/UIRect.h"

namespace rt {

// One screen-space quad of the interface: corners in pixels (origin bottom-left) in the order
// bottom-left, top-left, top-right, bottom-right; texture coordinates of the bottom-left and
// top-right corners; a null texture is plain colour. Pixels outside `clip` are not drawn when
// `clipped` is set.
struct UIQuad {
    Vec2 corners[4];
    Vec4 uv{0, 0, 1, 1};  // u0, v0, u1, v1
    Color color;
    const Object* texture = nullptr;
    bool alphaTexture = false;  // the texture holds coverage (glyphs): colour × alpha
    UIRect clip;
    bool clipped = false;
};

// The interface of this frame, back to front: every canvas in sorting order, each in its
// hierarchy order. Rebuilt in the render phase before the renderer reads it.
class UIDrawList {
public:
    const std::vector<UIQuad>& quads() const { return _quads; }
    std::vector<UIQuad>& mutable_quads() { return _quads; }
    void Clear() { _quads.clear(); }

    // The list of the current engine (empty when no engine runs).
    static const UIDrawList& Current();

private:
    std::vector<UIQuad> _quads;
};

}  // namespace rt
