#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"

namespace rt {

class RectTransform;

// Overrides the sizes a layout group reads from an element (negative = not set).
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;   // serialized
    float preferredWidth = -1;   // serialized
    float preferredHeight = -1;  // serialized
    float flexibleWidth = -1;    // serialized
    float flexibleHeight = -1;   // serialized

    static void Describe(Fields<LayoutElement>& f) {
        f.Field("ignoreLayout", &LayoutElement::ignoreLayout)
            .Field("preferredWidth", &LayoutElement::preferredWidth)
            .Field("preferredHeight", &LayoutElement::preferredHeight)
            .Field("flexibleWidth", &LayoutElement::flexibleWidth)
            .Field("flexibleHeight", &LayoutElement::flexibleHeight);
    }

    // The preferred size of any element along an axis (0 x, 1 y): a layout element's value,
    // else a layout group's content, else its graphics' content (text, sprite).
    static float PreferredSize(const RectTransform* rt, int axis);
    static float FlexibleSize(const RectTransform* rt, int axis);
    static bool Ignored(const RectTransform* rt);
};

}  // namespace rt
