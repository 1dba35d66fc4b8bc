/*
 * Turns each frame's pointer state into presses, drags, clicks and releases for the components
 * under the pointer. Process keeps one record per pointer id: Press picks the receivers, Move
 * starts and feeds a drag, and Release ends the gesture. Hits come from the list used for drawing,
 * read from the top down. A released record stays until the next Process, so it can still be
 * queried during the rest of the frame.
 */
#include "runtime/ui/EventSystem.h"

#include <glm/geometric.hpp>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UISystem.h"

namespace rt {
namespace {

bool Live(Component* c) {
    if (c->IsDestroyed()) return false;
    if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->enabled() && c->gameObject()->activeInHierarchy();
}

// The handler interfaces are not derived from Component, so only a dynamic_cast can tell whether a
// component implements one.
template <typename H>
bool HasHandler(GameObject* go) {
    for (Component* c : go->components())
        if (dynamic_cast<H*>(c) && Live(c)) return true;
    return false;
}

// Sends to every live handler on `go`; true when there was one.
template <typename H, typename F>
bool Execute(GameObject* go, F&& fn) {
    if (!go || go->IsDestroyed()) return false;
    bool any = false;
    // Liveness is tested just before each call, so a component that an earlier handler disabled is
    // passed over.
    for (Component* c : go->components())
        if (auto* h = dynamic_cast<H*>(c); h && Live(c)) {
            fn(*h);
            any = true;
        }
    return any;
}

// The nearest object from `go` up to its root with a handler of kind H.
template <typename H>
GameObject* HandlerOf(GameObject* go) {
    // The object itself is tried first, and a null start gives null.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (HasHandler<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

}  // namespace

EventSystem& EventSystem::current() { return Engine::Current().Service<EventSystem>(); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<RaycastResult> out;
    auto drawn = UISystem::Get().Collect();
    // Collected items run from back to front, so counting down puts the topmost hit at index 0.
    // Three items are visited as 2, 1, 0, without the unsigned index wrapping.
    for (size_t i = drawn.size(); i-- > 0;) {
        auto& d = drawn[i];
        if (!d.graphic->raycastTarget) continue;
        // The part of a graphic that a mask cuts away takes no hits.
        if (d.clipped && !d.clip.Contains(screen)) continue;
        auto* rt = d.graphic->rectTransform();
        if (!rt || !rt->ContainsScreenPoint(screen)) continue;
        out.push_back({d.graphic->gameObject(), d.graphic, d.sortingOrder, static_cast<int>(i), screen});
    }
    return out;
}

bool EventSystem::IsPointerOverGameObject() const { return !RaycastAll(Input::mousePosition()).empty(); }

// Looks at the tracked pointer's last position, then at a current touch with that id, and for id 0
// falls back to the mouse position. An unknown id gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (auto it = _pointers.find(pointerId); it != _pointers.end()) return !RaycastAll(it->second.data.position).empty();
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return !RaycastAll(t.position).empty();
    if (pointerId == 0) return IsPointerOverGameObject();
    return false;
}

bool EventSystem::IsPointerOverObject(Vec2 screen, const GameObject* target, bool includeChildren) const {
    auto hits = RaycastAll(screen);
    if (!target) return !hits.empty();
    // Hits below the topmost count as well, so a target covered by another graphic still gives
    // true.
    for (auto& h : hits) {
        if (h.gameObject == target) return true;
        if (includeChildren && target->transform()->childCount() > 0 &&
            h.gameObject->transform()->IsChildOf(target->transform()))
            return true;
    }
    return false;
}

bool EventSystem::IsPointerOverObjectWithTag(Vec2 screen, std::string_view tag) const {
    for (auto& h : RaycastAll(screen))
        if (h.gameObject->CompareTag(tag)) return true;
    return false;
}

// Tells whether the press began on the interface; sliding on or off it later does not change the
// answer.
bool EventSystem::IsPointerTakenByUI(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.takenByUI;
}

const PointerEventData* EventSystem::PointerData(int pointerId) const {
    auto it = _pointers.find(pointerId);
    // The result points into the pointer's record, which Process erases after the release or
    // resets at a new press, so callers must not keep it.
    return it == _pointers.end() ? nullptr : &it->second.data;
}

// The threshold is stored in Input, so setting it here changes it for Input's other users too.
float EventSystem::pixelDragThreshold() const { return Input::dragThreshold(); }
void EventSystem::set_pixelDragThreshold(float px) { Input::set_dragThreshold(px); }

void EventSystem::Press(Pointer& p, Vec2 pos) {
    auto& e = p.data;
    e.position = e.pressPosition = pos;
    e.delta = {0, 0};
    e.dragging = false;
    e.eligibleForClick = true;
    e.used = false;
    auto hits = RaycastAll(pos);
    GameObject* hit = hits.empty() ? nullptr : hits[0].gameObject;
    p.takenByUI = hit != nullptr;
    e.pointerCurrent = hit;
    e.rawPointerPress = hit;
    // A down handler takes the press. Only when there is none up to the root is the nearest click
    // handler remembered, so that it can be clicked without handling the press.
    GameObject* press = HandlerOf<IPointerDownHandler>(hit);
    if (press) Execute<IPointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(e); });
    else press = HandlerOf<IPointerClickHandler>(hit);
    // Set after the down handlers have run, so pointerPress and pointerDrag still read null inside
    // OnPointerDown.
    e.pointerPress = press;
    // Found apart from the press, so a pressed child can sit inside a parent that takes the drag.
    GameObject* drag = HandlerOf<IDragHandler>(hit);
    e.pointerDrag = drag;
    if (drag) Execute<IInitializePotentialDragHandler>(drag, [&](auto& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::Move(Pointer& p, Vec2 pos) {
    auto& e = p.data;
    e.delta = pos - e.position;
    // A pointer at rest sends no OnDrag, even in the middle of a drag.
    if (e.delta == Vec2(0, 0)) return;
    e.position = pos;
    auto hits = RaycastAll(pos);
    e.pointerCurrent = hits.empty() ? nullptr : hits[0].gameObject;
    GameObject* drag = e.pointerDrag.get();
    if (!drag) return;
    // Measured from where the press began, not per move: with a threshold of 10, three moves of 4
    // pixels in one direction start the drag at 12. OnBeginDrag still sees dragging as false.
    if (!e.dragging && glm::length(pos - e.pressPosition) >= pixelDragThreshold()) {
        Execute<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(e); });
        e.dragging = true;
    }
    if (!e.dragging) return;
    // Once a drag starts, what was pressed is let go: no click comes of it.
    if (e.pointerPress.get() != drag) {
        Execute<IPointerUpHandler>(e.pointerPress.get(), [&](auto& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
    }
    // Read afresh, since the handlers called above may have changed or destroyed the receiver.
    if (GameObject* d = e.pointerDrag.get()) Execute<IDragHandler>(d, [&](auto& h) { h.OnDrag(e); });
}

void EventSystem::Release(Pointer& p, Vec2 pos) {
    // Takes in the last movement first, so a release far from the previous position can still
    // begin a drag and deliver OnDrag before the drag ends.
    Move(p, pos);
    auto& e = p.data;
    // Hits are tested again because Move returns early for a resting pointer, and its handlers may
    // have changed the tree.
    auto hits = RaycastAll(pos);
    GameObject* hit = hits.empty() ? nullptr : hits[0].gameObject;
    e.pointerCurrent = hit;
    GameObject* press = e.pointerPress.get();
    Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(e); });
    // Pressing one button and releasing over another clicks neither: the nearest click handler
    // under the release must be the pressed object. The order is up, click, end of drag.
    if (press && e.eligibleForClick && HandlerOf<IPointerClickHandler>(hit) == press)
        Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(e); });
    if (e.dragging)
        if (GameObject* d = e.pointerDrag.get()) Execute<IEndDragHandler>(d, [&](auto& h) { h.OnEndDrag(e); });
    e.dragging = false;
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.pointerDrag = nullptr;
    // Only marked here, because Process still holds the record and later queries may read it.
    p.released = true;
}

void EventSystem::Process() {
    // Pointers released last frame are forgotten now.
    std::erase_if(_pointers, [](const auto& kv) { return kv.second.released; });

    // A press and release in the same frame run Press and then Release, so a quick tap still
    // clicks.
    auto handle = [&](int id, PointerButton button, Vec2 pos, bool down, bool up) {
        if (down) {
            Pointer& p = _pointers[id];
            // Clears whatever an earlier gesture with the same id left behind.
            p = Pointer{};
            p.data.pointerId = id;
            p.data.button = button;
            Press(p, pos);
        }
        auto it = _pointers.find(id);
        // A pointer whose press was not seen has no record, and its moves and release are ignored.
        if (it == _pointers.end()) return;
        if (up) Release(it->second, pos);
        else Move(it->second, pos);
    };
    auto touches = Input::touches();
    for (const Touch& t : touches) {
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        handle(t.fingerId, PointerButton::Primary, t.position, Input::PointerWentDown(t.fingerId), ended);
    }
    const int sec = Input::kSecondaryPointerId;
    // The frame of the release must be let in too, or Release would not run once the button is no
    // longer held.
    if (Input::PointerWentDown(sec) || Input::IsPointerHeld(sec) || Input::PointerWentUp(sec))
        handle(sec, PointerButton::Secondary, Input::mousePosition(), Input::PointerWentDown(sec), Input::PointerWentUp(sec));
}

}  // namespace rt
