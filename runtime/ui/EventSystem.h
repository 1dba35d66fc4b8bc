#pragma once
#include <map>
#include <string_view>
#include <vector>

#include "runtime/core/Engine.h"
#include "runtime/ui/EventHandlers.h"

namespace rt {

class Graphic;

// One interface element under a screen point.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int depth = 0;  // position in drawing order; higher is drawn later (in front)
    Vec2 screenPosition{0, 0};
};

// Routes pointers to the interface. Runs in the input phase right after the input state is
// made, so the interface sees a press before any game script does; the 3D side asks
// IsPointerOverGameObject / IsPointerTakenByUI before it reacts to the same pointer.
class EventSystem : public EngineService {
public:
    // The current engine's event system (made on first use).
    static EventSystem& current();

    // Every raycast target under `screen`, front first.
    std::vector<RaycastResult> RaycastAll(Vec2 screen) const;
    // Whether the pointer is over an interface element now. With no id: where the last
    // pointer event happened.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;
    // Whether a hit element (or, with includeChildren, one of `target`'s descendants) is
    // `target`; with no target, whether anything is hit.
    bool IsPointerOverObject(Vec2 screen, const GameObject* target, bool includeChildren) const;
    bool IsPointerOverObjectWithTag(Vec2 screen, std::string_view tag) const;
    // True from a press that began over the interface until the frame it is released: the 3D
    // scene leaves such a pointer alone.
    bool IsPointerTakenByUI(int pointerId) const;

    // The pointer as the interface last saw it; null when the pointer is not pressed.
    const PointerEventData* PointerData(int pointerId) const;

    float pixelDragThreshold() const;
    void set_pixelDragThreshold(float px);

    // Reads this frame's pointers and sends the events (the engine calls it).
    void Process();

private:
    struct Pointer {
        PointerEventData data;
        bool takenByUI = false;
        bool released = false;
    };
    void Press(Pointer& p, Vec2 pos);
    void Move(Pointer& p, Vec2 pos);
    void Release(Pointer& p, Vec2 pos);
    std::map<int, Pointer> _pointers;
};

}  // namespace rt
