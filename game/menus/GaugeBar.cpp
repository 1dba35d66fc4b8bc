/*
 * Copies the gauge's number into the fill's right anchor: 40 gives 0.4, and 130 is held at 1.
 */
#include "game/menus/GaugeBar.h"

#include <algorithm>

#include "runtime/core/GameObject.h"

namespace sushi {

void GaugeBar::LateUpdate() {
    auto* g = gauge.get();
    auto* f = fill.get();
    if (!g || !f) return;
    if (g->Number() >= 0) _shown = std::clamp(static_cast<float>(g->Number()) / 100.0f, 0.0f, 1.0f);
    f->set_anchorMin({0, 0});
    f->set_anchorMax({_shown, 1});
    // With no extra size or offset, the rectangle matches its anchors exactly.
    f->set_sizeDelta({0, 0});
    f->set_anchoredPosition({0, 0});
}

RT_REGISTER_COMPONENT(GaugeBar);

}  // namespace sushi
