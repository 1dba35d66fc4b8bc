/*
 * Tests a button step by step and gives up at the first condition that fails, so a returned point
 * has passed them all. The cheap state checks come before the pointer query.
 */
#include "game/ui/AutoplayButtons.h"

#include "game/ui/UIAppearanceController.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

std::optional<rt::Vec2> PressablePoint(const rt::Button* button) {
    if (!button || !button->isActiveAndEnabled() || !button->interactable()) return std::nullopt;
    const auto* rect = button->GetComponent<rt::RectTransform>();
    if (!rect) return std::nullopt;
    const rt::Vec2 centre = rect->ScreenRect().center();
    const rt::Vec2 screen = rt::Canvas::screenSize();
    // The far edges are outside: on a screen 1080 wide, x = 1079 passes and 1080 does not.
    if (centre.x < 0 || centre.y < 0 || centre.x >= screen.x || centre.y >= screen.y) return std::nullopt;
    if (const auto* appearance = button->GetComponent<UIAppearanceController>()) {
        const auto* animator = button->GetComponent<rt::Animator>();
        // Without an animator, GetIsShown alone decides; with one, the slide must also have
        // settled in "Shown".
        if (!appearance->GetIsShown() ||
            (animator && (animator->IsInTransition() || !animator->GetCurrentAnimatorStateInfo().IsName("Shown"))))
            return std::nullopt;
    }
    if (!rt::EventSystem::current().IsPointerOverObject(centre, button->gameObject(), true)) return std::nullopt;
    return centre;
}

}  // namespace sushi
