#pragma once
// Whether a scene's operation guide shows its hand to the player now: the hand's picture is
// drawn, whole, on the screen.
#include <string>

#include "game/kitchen/base/OperationGuide.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"

namespace sushi::testing {

// Empty when the hand shows; otherwise what keeps it from the player.
inline std::string WhyTheHandIsNotShown(const OperationGuide* guide) {
    if (!guide) return "the scene has no guide";
    rt::Transform* hand = guide->guidePointerTransform.get();
    if (!hand) return "the guide has no hand";
    if (!hand->gameObject()->activeInHierarchy()) return "the hand is hidden";
    auto* image = hand->gameObject()->GetComponent<rt::Image>();
    if (!image || !image->isActiveAndEnabled() || !image->sprite || !image->sprite->texture()) return "the hand has no picture";
    if (image->color.a < 0.5f) return "the hand is transparent";
    const rt::UIRect r = hand->gameObject()->GetComponent<rt::RectTransform>()->ScreenRect();
    const rt::Vec2 screen = rt::Canvas::screenSize();
    if (r.width < 16 || r.height < 16) return "the hand is too small to see";
    if (r.xMin() < 0 || r.yMin() < 0 || r.xMax() > screen.x || r.yMax() > screen.y) return "the hand is off the screen";
    return "";
}

}  // namespace sushi::testing
