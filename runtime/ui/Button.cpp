/*
 * Runs the base class's press handling before raising its own signal, so onPointerDown listeners
 * see the button after Selectable has handled the press.
 */
#include "runtime/ui/Button.h"

namespace rt {

void Button::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerButton::Primary && IsInteractable()) onPointerDown.Raise();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Primary || !IsInteractable()) return;
    onClick.Raise();
}

RT_REGISTER_COMPONENT(Button);

}  // namespace rt
