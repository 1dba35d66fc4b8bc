#pragma once
#include "runtime/core/Signal.h"
#include "runtime/ui/Selectable.h"

namespace rt {

// A press-and-release control: onClick when the primary pointer is released over the button it
// went down on (not after it became a drag); onPointerDown as soon as it goes down. Neither
// fires while the button is not interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Signal<> onClick;
    Signal<> onPointerDown;

    static void Describe(Fields<Button>& f) { auto base = f.template As<Selectable>();
        Selectable::Describe(base); }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace rt
