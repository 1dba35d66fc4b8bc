/*
 * Resizes the element on each axis set to PreferredSize, width first, so the preferred height is
 * asked for once the new width is in place; without a RectTransform nothing happens.
 */
#include "runtime/ui/ContentSizeFitter.h"

#include "runtime/core/GameObject.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/RectTransform.h"

namespace rt {

void ContentSizeFitter::SetLayout() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    if (horizontalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, LayoutElement::PreferredSize(rt, 0));
    if (verticalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, LayoutElement::PreferredSize(rt, 1));
}

RT_REGISTER_COMPONENT(ContentSizeFitter);

}  // namespace rt
