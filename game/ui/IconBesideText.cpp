#include "game/ui/IconBesideText.h"

#include "runtime/core/GameObject.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

void IconBesideText::Place() {
    rt::Text* label = text.get();
    auto* icon = GetComponent<rt::RectTransform>();
    if (!label || !icon) return;
    auto* labelRect = label->GetComponent<rt::RectTransform>();
    auto* parent = icon->transform()->parent();
    if (!labelRect || !parent || label->transform()->parent() != parent) return;  // siblings only: one frame of units
    const rt::TextLayout layout = label->Layout();
    if (layout.lines.empty()) return;
    const rt::TextLine& line = layout.lines.front();
    // Layout x is in the label's local units, about its pivot; carry it into the parent's.
    const float labelX = label->transform()->localPosition().x;
    const float halfIcon = 0.5f * icon->rect().width;
    const float x = side == Side::Right ? labelX + line.x + line.width + gap + halfIcon : labelX + line.x - gap - halfIcon;
    // Only x is ours; anchors and the pivot stay as authored, so shift by the difference.
    const rt::Vec3 at = icon->transform()->localPosition();
    const float pivotShift = (icon->pivot().x - 0.5f) * icon->rect().width;
    const float want = x + pivotShift;
    if (std::abs(want - at.x) < 1e-3f) return;
    rt::Vec2 anchored = icon->anchoredPosition();
    anchored.x += want - at.x;
    icon->set_anchoredPosition(anchored);
}

RT_REGISTER_COMPONENT(IconBesideText);

}  // namespace sushi
