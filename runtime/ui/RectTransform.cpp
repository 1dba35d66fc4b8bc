/*
 * Computes an element's rectangle from its anchors, pivot and size delta, and keeps the
 * Transform's local position in step with it. Setters store their value and finish in Apply, which
 * writes the position and remembers it in _written. Absorb later compares the Transform with that
 * memory and folds any direct move into the anchored position. Sizes are not cached: rect() asks
 * parent after parent, up to a root canvas or an object without a RectTransform.
 */
#include "runtime/ui/RectTransform.h"

#include <cmath>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/ui/Canvas.h"

namespace rt {

void RectTransform::set_anchorMin(Vec2 v) {
    Absorb();
    _anchorMin = v;
    ApplyTree();
}
void RectTransform::set_anchorMax(Vec2 v) {
    Absorb();
    _anchorMax = v;
    ApplyTree();
}
void RectTransform::set_pivot(Vec2 v) {
    Absorb();
    _pivot = v;
    ApplyTree();
}
Vec2 RectTransform::anchoredPosition() const {
    Absorb();
    return _anchoredPosition;
}
void RectTransform::set_anchoredPosition(Vec2 v) {
    _anchoredPosition = v;
    _hasWritten = false;  // the new value wins over any direct move of the Transform
    // A move changes neither size nor pivot, so the children's local positions still hold and need
    // no ApplyTree.
    Apply();
}
void RectTransform::set_sizeDelta(Vec2 v) {
    Absorb();
    _sizeDelta = v;
    ApplyTree();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - _sizeDelta * _pivot; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + _sizeDelta * (Vec2(1, 1) - _pivot); }
void RectTransform::set_offsetMin(Vec2 v) {
    // Moves one corner and keeps the opposite one. With pivot 0.5, size 100 and position 0 the
    // minimum is -50; setting -30 gives d = 20, size 80 and position 10, so the maximum stays at
    // 50. offsetMin() has already absorbed any direct move, so clearing _hasWritten loses nothing.
    Vec2 d = v - offsetMin();
    _sizeDelta -= d;
    _anchoredPosition += d * (Vec2(1, 1) - _pivot);
    _hasWritten = false;
    ApplyTree();
}
void RectTransform::set_offsetMax(Vec2 v) {
    Vec2 d = v - offsetMax();
    _sizeDelta += d;
    _anchoredPosition += d * _pivot;
    _hasWritten = false;
    ApplyTree();
}
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vec2 parentSize = ParentRect().size();
    Vec2 sd = _sizeDelta;
    // The anchors' span already supplies part of the size. In a parent 800 wide with anchors 0.25
    // and 0.75, a size of 500 needs a delta of 100.
    sd[i] = size - parentSize[i] * (_anchorMax[i] - _anchorMin[i]);
    set_sizeDelta(sd);
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

UIRect RectTransform::ParentRect() const {
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) return {};
    if (RectTransform* p = parentRect()) return p->rect();
    return {};
}

UIRect RectTransform::rect() const {
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        Vec2 size = canvas->canvasSize();
        return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    }
    // Not a root canvas (asked above): the parent's rect without asking again at this level.
    RectTransform* p = parentRect();
    UIRect parent = p ? p->rect() : UIRect{};
    Vec2 size = parent.size() * (_anchorMax - _anchorMin) + _sizeDelta;
    // The local origin is the pivot, so a width of 200 with pivot 0.25 runs from -50 to 150.
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vec3 RectTransform::ComputeLocalPosition() const {
    UIRect parent = ParentRect();
    Vec2 lo = parent.min() + parent.size() * _anchorMin;
    Vec2 hi = parent.min() + parent.size() * _anchorMax;
    // The pivot also picks the point between the two anchors. Anchors at -400 and 400 with pivot
    // 0.25 give -200. Depth is not laid out, so z is passed through from the Transform.
    Vec2 anchorPoint = lo + (hi - lo) * _pivot;
    Vec2 p = anchorPoint + _anchoredPosition;
    return {p.x, p.y, transform()->localPosition().z};
}

void RectTransform::Absorb() const {
    if (!_hasWritten) return;
    Vec3 now = transform()->localPosition();
    if (now.x != _written.x || now.y != _written.y) {
        // Only the difference is added: x written as 50 and found at 65 moves the anchored
        // position by 15. It is const, with mutable fields, because the anchoredPosition getter
        // needs it too.
        _anchoredPosition += Vec2(now.x - _written.x, now.y - _written.y);
        _written = now;
    }
}

void RectTransform::Apply() {
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) return;  // the canvas places itself
    Absorb();
    Vec3 p = ComputeLocalPosition();
    // The first write, or one after a setter cleared _hasWritten, is unconditional; later ones are
    // skipped when nothing moved.
    if (!_hasWritten || p != transform()->localPosition()) transform()->set_localPosition(p);
    _written = p;
    _hasWritten = true;
}

void RectTransform::ApplyTree() {
    Apply();
    // The walk stops at a child without a RectTransform. parentRect() looks just one level up, so
    // elements below such a child do not depend on this rectangle.
    for (Transform* child : transform()->children())
        if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) rt->ApplyTree();
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    UIRect r = rect();
    return {Vec3(r.xMin(), r.yMin(), 0), Vec3(r.xMin(), r.yMax(), 0), Vec3(r.xMax(), r.yMax(), 0),
            Vec3(r.xMax(), r.yMin(), 0)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    const Mat4& m = transform()->localToWorldMatrix();
    for (auto& p : c) p = Vec3(m * Vec4(p, 1));
    return c;
}

UIRect RectTransform::ScreenRect() const {
    auto c = GetWorldCorners();
    Vec2 lo(c[0]), hi(c[0]);
    for (auto& p : c) {
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
    }
    return UIRect::MinMax(lo, hi);
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const {
    // Overlay canvases look straight down the z axis: intersect the ray along z with the
    // element's plane, then map the hit into local units.
    const Mat4& m = transform()->localToWorldMatrix();
    Vec3 origin(m[3]), ax(m[0]), ay(m[1]);
    // Solve origin + ax*u + ay*v = (screen.x, screen.y, any z) in x and y.
    float det = ax.x * ay.y - ax.y * ay.x;
    // Near zero when the element is edge-on or an axis is scaled to nothing; the division below
    // would be meaningless, and `local` is left unset.
    if (std::abs(det) < 1e-12f) return false;
    Vec2 d = screen - Vec2(origin);
    // Cramer's rule. With axes (2, 0) and (0, 2), origin (100, 100) and screen point (110, 120),
    // det is 4 and the result is (5, 10).
    local = {(d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    // Testing in local units keeps the hit exact for rotated elements, where ScreenRect would be
    // too large.
    return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

// Scene files give interface elements their rectangles.
RT_REGISTER_COMPONENT(RectTransform);

}  // namespace rt
