#pragma once
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

namespace rt {

class GameObject;

enum class PointerButton { Primary = 0, Secondary = 1 };

// One pointer's press as the interface sees it.
struct PointerEventData {
    int pointerId = 0;
    PointerButton button = PointerButton::Primary;
    Vec2 position{0, 0};       // pixels, origin bottom-left
    Vec2 delta{0, 0};          // since the last event of this pointer
    Vec2 pressPosition{0, 0};  // where the press began
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<GameObject> pointerPress;  // receives up and click
    Ref<GameObject> pointerDrag;   // receives the drag events
    Ref<GameObject> rawPointerPress;  // what was hit at the press
    Ref<GameObject> pointerCurrent;   // what is hit now
    // A handler can claim the event so that handlers further up do not take it.
    bool used = false;
};

// Handlers: components that implement any of these receive the event when their object (or,
// failing that, the nearest ancestor with such a handler) is under the pointer.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// At the press, before any drag: a scroll view stops its inertia here.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace rt
