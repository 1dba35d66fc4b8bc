/*
 * Turns the end of a drag into a row scroll on the ButtonEventsHandler object's handler. Awake
 * looks that handler up once; the drag callbacks then track the latest horizontal movement, whose
 * sign picks the target row on release. Without a handler the rectangle keeps its ordinary
 * scrolling.
 */
#include "game/ui/tableview/PageScrollRect.h"

#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/platform/DeviceInfo.h"

namespace sushi {

void PageScrollRect::Awake() {
    rt::ScrollRect::Awake();
    if (auto* go = rt::FindGameObject("ButtonEventsHandler"))
        _scrollingEventHandler = go->GetComponent<ScrollingEventsHandlerHorizontal>();
}

void PageScrollRect::Moved(rt::Vec2 position) {
    // Purely vertical or repeated positions leave the last movement alone, so a finger that rests
    // before lifting still counts by its earlier direction.
    if (position.x != _lastDragPosition.x) _lastMovementX = position.x - _lastDragPosition.x;
    _lastDragPosition = position;
}

void PageScrollRect::OnBeginDrag(rt::PointerEventData& e) {
    rt::ScrollRect::OnBeginDrag(e);
    if (auto* h = _scrollingEventHandler.get()) h->CancelCurrentScrolling();
    _beginDragPosition = _lastDragPosition = e.position;
    // The drag began after the pointer crossed the threshold: that first stretch is a movement too.
    _lastMovementX = e.position.x - e.pressPosition.x;
    _currentPointerId = e.pointerId;
    _dragging = true;
}

void PageScrollRect::OnDrag(rt::PointerEventData& e) {
    // Events of a pointer other than the one that began the latest drag are ignored.
    if (!_dragging || e.pointerId != _currentPointerId) return;
    rt::ScrollRect::OnDrag(e);
    Moved(e.position);
}

void PageScrollRect::OnEndDrag(rt::PointerEventData& e) {
    if (!_dragging || e.pointerId != _currentPointerId) return;
    _dragging = false;
    rt::ScrollRect::OnEndDrag(e);
    auto* handler = _scrollingEventHandler.get();
    if (!handler) return;
    // Inertia left by the base class would otherwise compete with the handler's scroll.
    StopMovement();
    Moved(e.position);
    const float dx = _lastMovementX;
    const bool leftHalf = e.position.x < static_cast<float>(rt::DeviceInfo::Get().screenWidth / 2);
    if (dx < 1 || (dx <= 1 && leftHalf))
        handler->ScrollToNextRow();
    else
        handler->ScrollToCurrentRow();
}

RT_REGISTER_COMPONENT(PageScrollRect);

}  // namespace sushi
