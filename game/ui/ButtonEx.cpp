#include "game/ui/ButtonEx.h"

namespace sushi {

void ButtonEx::OnPointerDown(rt::PointerEventData& e) {
    rt::Button::OnPointerDown(e);
    // Like the button's own events: a button that cannot be pressed does not report presses.
    if (e.button == rt::PointerButton::Primary && IsInteractable()) _onDown.Raise();
}

RT_REGISTER_COMPONENT(ButtonEx);

}  // namespace sushi
