/*
 * Tracks whether a control is pressed or interactable and shows it on its graphics. State changes
 * end in ApplyState, which works out the look afresh from _pressed and _interactable: first a
 * squeeze on the graphics below, then a tint or sprite swap on targetGraphic.
 */
#include "runtime/ui/Selectable.h"

#include "runtime/core/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"

namespace rt {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(); }
void Selectable::OnDisable() {
    // Otherwise a control disabled while held would come back looking pressed.
    _pressed = false;
    ApplyState();
}

void Selectable::set_interactable(bool v) {
    if (_interactable == v) return;
    _interactable = v;
    if (!v) _pressed = false;
    ApplyState();
}

bool Selectable::IsInteractable() const { return _interactable && isActiveAndEnabled(); }

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Primary || !IsInteractable()) return;
    _pressed = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // Unlike a press, a release does not ask IsInteractable, so _pressed is cleared in any case.
    if (e.button != PointerButton::Primary) return;
    _pressed = false;
    ApplyState();
}

void Selectable::ApplyState() {
    const bool shrink = _pressed && pressedScale != 1;
    // Runs only when the squeeze changes, so the hierarchy is not searched on each call.
    if (shrink != _shrunk) {
        // Drawn smaller, not made smaller: a press near the edge still clicks on release.
        Vec2 centre{0, 0};
        if (auto* rect = GetComponent<RectTransform>()) {
            const UIRect r = rect->rect();
            centre = Vec2(transform()->localToWorldMatrix() * Vec4(r.center(), 0, 1));
        }
        for (Graphic* g : GetComponentsInChildren<Graphic>(true)) g->set_squeeze(shrink ? pressedScale : 1, centre);
        _shrunk = shrink;
    }
    Graphic* g = targetGraphic.get();
    if (!g) return;
    const bool disabled = !_interactable;
    switch (transition) {
        case Transition::None:
            break;
        case Transition::ColorTint:
            g->set_tint(disabled ? disabledColor : _pressed ? pressedColor : normalColor);
            break;
        case Transition::SpriteSwap:
            if (auto* image = dynamic_cast<Image*>(g)) {
                // A sprite that is neither swap picture was set from elsewhere and becomes the one
                // to return to.
                if (!_normalSpriteKnown || (image->sprite != pressedSprite && image->sprite != disabledSprite)) {
                    _normalSprite = image->sprite;
                    _normalSpriteKnown = true;
                }
                // Disabled wins over pressed, and a state without its own picture falls back to
                // the normal sprite.
                auto want = disabled && disabledSprite ? disabledSprite : _pressed && pressedSprite ? pressedSprite : _normalSprite;
                image->sprite = want;
            }
            break;
    }
}

}  // namespace rt
