/*
 * Places a graphic's quads on screen: MakeQuad carries a local rectangle through the world matrix
 * and any squeeze, and drawColor folds the widget tint into the colour.
 */
#include "runtime/ui/Graphic.h"

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

namespace rt {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

Color Graphic::drawColor() const {
    return {color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a};
}

UIQuad Graphic::MakeQuad(const UIRect& r, Vec4 uv, Color c) const {
    UIQuad q;
    const Mat4& m = transform()->localToWorldMatrix();
    const Vec2 local[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = Vec2(m * Vec4(local[i], 0, 1));
        // Comes after the matrix because the centre is in screen pixels; the element's rect and
        // Transform stay as they were.
        if (_squeeze != 1) q.corners[i] = _squeezeCentre + (q.corners[i] - _squeezeCentre) * _squeeze;
    }
    q.uv = uv;
    q.color = c;
    return q;
}

}  // namespace rt
