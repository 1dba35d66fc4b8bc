/*
 * Pointer events and LateUpdate both move the content by writing its anchored position through
 * SetContentPosition, which also tells the listeners. OnBeginDrag stores the pointer and content
 * positions that OnDrag measures from, so each drag step is computed from the start of the drag
 * and not from the step before. CalculateOffset gives both paths the correction back into bounds.
 * During a drag LateUpdate samples a velocity from the content's movement; once the drag ends,
 * that velocity drives the glide or the spring back.
 */
#include "runtime/ui/ScrollRect.h"

#include <cmath>

#include "runtime/core/GameObject.h"
#include "runtime/core/Time.h"

namespace rt {
namespace {

// Turns an overshoot into a shift that grows ever more slowly and stays under viewSize, with the
// sign of `over`. In a 100-unit view, over = 100 gives (1 - 1 / 1.55) * 100, about 35.5.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward `target` that takes about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // A polynomial approximation of exp(-x), which stays stable for long frames.
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // The step reached or passed the target, so it lands there and stops instead of swinging to
    // the other side.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (auto* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

UIRect ScrollRect::ViewBounds() const {
    RectTransform* v = View();
    return v ? v->rect() : UIRect{};
}

UIRect ScrollRect::ContentBounds() const {
    RectTransform* v = View();
    RectTransform* c = content.get();
    if (!v || !c) return {};
    Vec2 lo(1e30f), hi(-1e30f);
    for (auto& p : c->GetWorldCorners()) {
        Vec2 local;
        if (!v->ScreenPointToLocalPoint(Vec2(p), local)) return {};
        lo = glm::min(lo, local);
        hi = glm::max(hi, local);
    }
    // Content smaller than the view counts as the view's size, around the content's pivot.
    UIRect view = ViewBounds();
    // A 60-wide content with pivot x 0 in a 100-wide view grows by 40, all on the right, so it
    // rests against the view's left edge.
    Vec2 size = hi - lo, grow = glm::max(view.size() - size, Vec2(0, 0));
    lo -= grow * c->pivot();
    hi += grow * (Vec2(1, 1) - c->pivot());
    return UIRect::MinMax(lo, hi);
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset(0, 0);
    if (movementType == MovementType::Unrestricted || !content) return offset;
    UIRect view = ViewBounds(), b = ContentBounds();
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        float lo = b.min()[a] + delta[a], hi = b.max()[a] + delta[a];
        // A gap at the lower edge is closed first: with lo at 10 and the view starting at 0, the
        // offset is -10. ContentBounds is widened to at least the view's size, so one correction
        // per axis is enough. The 0.001 margin keeps rounding errors from counting as a gap.
        if (lo > view.min()[a] + 0.001f) offset[a] = view.min()[a] - lo;
        else if (hi < view.max()[a] - 0.001f) offset[a] = view.max()[a] - hi;
    }
    return offset;
}

Vec2 ScrollRect::contentPosition() const { return content ? content->anchoredPosition() : Vec2(0, 0); }

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 now = c->anchoredPosition();
    // An axis that is switched off keeps its present value, whatever the caller asks for.
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    // Listeners hear only of real changes, so a resting view raises nothing.
    if (p == now) return;
    c->set_anchoredPosition(p);
    onValueChanged.Raise(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
    UIRect view = ViewBounds(), b = ContentBounds();
    Vec2 out(0, 0);
    for (int a = 0; a < 2; ++a) {
        float range = b.size()[a] - view.size()[a];
        // With a view from 0 to 100 and content from -50 to 250, the range is 200 and the result
        // 50 / 200 = 0.25. Without a range there is nothing to divide by, so the result is 1 or 0
        // depending on whether the content starts below the view.
        out[a] = range <= 0 ? (view.min()[a] > b.min()[a] + 0.001f ? 1.0f : 0.0f) : (view.min()[a] - b.min()[a]) / range;
    }
    return out;
}

// Works out how far the content's lower edge must travel and adds that to the anchored position.
// Values outside 0 to 1 are not clamped here; in a bounded view LateUpdate brings the content
// back. The velocity is cleared so that an old glide does not carry the content off again.
void ScrollRect::set_normalizedPosition(Vec2 p) {
    UIRect view = ViewBounds(), b = ContentBounds();
    Vec2 pos = contentPosition();
    for (int a = 0; a < 2; ++a) {
        float range = b.size()[a] - view.size()[a];
        float want = view.min()[a] - p[a] * range;  // where the content's lower edge must be
        pos[a] += want - b.min()[a];
    }
    SetContentPosition(pos);
    _velocity = {0, 0};
}
void ScrollRect::set_horizontalNormalizedPosition(float v) { set_normalizedPosition({v, normalizedPosition().y}); }
void ScrollRect::set_verticalNormalizedPosition(float v) { set_normalizedPosition({normalizedPosition().x, v}); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerButton::Primary) return;
    _velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Primary || !isActiveAndEnabled() || !View()) return;
    if (_dragging) return;  // one finger drives the view at a time
    if (!View()->ScreenPointToLocalPoint(e.position, _pointerStartLocal)) return;
    _dragging = true;
    // OnDrag and OnEndDrag ignore every other pointer by this id.
    _dragPointer = e.pointerId;
    _contentStart = contentPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || e.pointerId != _dragPointer || !isActiveAndEnabled()) return;
    Vec2 local;
    if (!View()->ScreenPointToLocalPoint(e.position, local)) return;
    Vec2 position = _contentStart + (local - _pointerStartLocal);
    // CalculateOffset expects a move relative to where the content is now, not relative to the
    // drag's start.
    Vec2 offset = CalculateOffset(position - contentPosition());
    position += offset;
    // Adding the offset has put the content exactly at its edge, where a clamped view leaves it.
    // An elastic view gives part of the overshoot back: 100 units too far in a 100-unit view shows
    // as about 35.5.
    if (movementType == MovementType::Elastic) {
        Vec2 view = ViewBounds().size();
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) position[a] -= RubberDelta(offset[a], view[a]);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId != _dragPointer) return;
    _dragging = false;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::unscaledDeltaTime();
    // A zero step would divide by zero in the velocity sample below.
    if (dt <= 0) return;
    Vec2 offset = CalculateOffset({0, 0});
    Vec2 position = contentPosition();
    if (!_dragging && (offset != Vec2(0, 0) || _velocity != Vec2(0, 0))) {
        for (int a = 0; a < 2; ++a) {
            // The spring takes precedence over inertia on an axis that is out of bounds; the other
            // axis can go on gliding.
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float v = _velocity[a];
                position[a] = SmoothDamp(position[a], position[a] + offset[a], v, elasticity, dt);
                // Speeds under one unit per second count as rest, so the movement comes to an end.
                if (std::abs(v) < 1) v = 0;
                _velocity[a] = v;
            } else if (inertia) {
                // The power makes the decay independent of the frame rate: at 0.135, half a second
                // leaves about 0.37 of the speed.
                _velocity[a] *= std::pow(decelerationRate, dt);
                if (std::abs(_velocity[a]) < 1) _velocity[a] = 0;
                position[a] += _velocity[a] * dt;
            } else {
                _velocity[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Tests the new position before it is written, so a clamped view never shows the
            // overshoot, and stops the axis that hit its edge.
            Vec2 back = CalculateOffset(position - contentPosition());
            position += back;
            for (int a = 0; a < 2; ++a)
                if (back[a] != 0) _velocity[a] = 0;
        }
        SetContentPosition(position);
    }
    if (_dragging && inertia) {
        Vec2 now = contentPosition();
        Vec2 v = _hasPrev ? (now - _prevPosition) / dt : Vec2(0, 0);
        // Blends samples so that one uneven frame does not decide the flick: at 60 frames per
        // second a new sample weighs about 1/6, and from 0.1 s upward it replaces the old value.
        _velocity = glm::mix(_velocity, v, std::min(1.0f, dt * 10));
    }
    // Recorded on idle frames too, so the first sample of a drag does not span the time since the
    // last one.
    _prevPosition = contentPosition();
    _hasPrev = true;
}

RT_REGISTER_COMPONENT(ScrollRect);

}  // namespace rt
