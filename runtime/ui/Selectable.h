#pragma once
#include <memory>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/EventHandlers.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/Sprite.h"

namespace rt {

enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };

// A control that can be pressed: shows normal, pressed and disabled states on its target
// graphic by a colour tint or by swapping the sprite of its target image.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    Transition transition = Transition::ColorTint;  // serialized
    Ref<Graphic> targetGraphic;                     // serialized
    Color normalColor = Color::White();             // serialized
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};     // serialized
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f}; // serialized
    std::shared_ptr<Sprite> pressedSprite, disabledSprite;
    // The control and what it holds are drawn at this share of their size while held (1: no change).
    float pressedScale = 1;  // serialized

    static void Describe(Fields<Selectable>& f) {
        f.Field("transition", &Selectable::transition)
            .Field("targetGraphic", &Selectable::targetGraphic)
            .Field("normalColor", &Selectable::normalColor)
            .Field("pressedColor", &Selectable::pressedColor)
            .Field("disabledColor", &Selectable::disabledColor)
            .Field("interactable", &Selectable::_interactable)
            .Field("pressedScale", &Selectable::pressedScale);
    }

    bool interactable() const { return _interactable; }
    void set_interactable(bool v);
    // Interactable and live.
    bool IsInteractable() const;
    bool isPressed() const { return _pressed; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ApplyState();

private:
    bool _interactable = true;
    bool _pressed = false;
    std::shared_ptr<Sprite> _normalSprite;
    bool _normalSpriteKnown = false;
    bool _shrunk = false;
};

}  // namespace rt
RT_ENUM_NAMES(rt::Transition, {{"None", 0}, {"ColorTint", 1}, {"SpriteSwap", 2}});
