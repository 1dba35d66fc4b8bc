#pragma once
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"

namespace rt {

class RectTransform;

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};

// Places the active children of its element in a row (horizontal) or a column (vertical),
// with padding, spacing and an alignment of the whole run. With control of child size the
// children get their preferred sizes (stretched to fill when force-expand is set); without,
// they keep their own sizes. The first child is leftmost or topmost.
class LayoutGroup : public Behaviour {
public:
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;  // serialized
    float spacing = 0;                               // serialized
    TextAnchor childAlignment = TextAnchor::UpperLeft;  // serialized
    bool childControlWidth = false;                  // serialized
    bool childControlHeight = false;                 // serialized
    bool childForceExpandWidth = true;               // serialized
    bool childForceExpandHeight = true;              // serialized

    static void Describe(Fields<LayoutGroup>& f) {
        f.Field("spacing", &LayoutGroup::spacing)
            .Field("childAlignment", &LayoutGroup::childAlignment)
            .Field("childControlWidth", &LayoutGroup::childControlWidth)
            .Field("childControlHeight", &LayoutGroup::childControlHeight)
            .Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth)
            .Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight)
            .Field("paddingLeft", &LayoutGroup::paddingLeft)
            .Field("paddingRight", &LayoutGroup::paddingRight)
            .Field("paddingTop", &LayoutGroup::paddingTop)
            .Field("paddingBottom", &LayoutGroup::paddingBottom);
    }

    // Sets the children's rectangles now (the canvas update calls it).
    void SetLayout();
    // The size the children need along an axis, with padding and spacing.
    float PreferredSize(int axis) const;

protected:
    explicit LayoutGroup(bool vertical) : _vertical(vertical) {}
    std::vector<RectTransform*> Children() const;

private:
    float ChildSize(RectTransform* c, int axis) const;

    bool _vertical;
};

}  // namespace rt
RT_ENUM_NAMES(rt::TextAnchor, {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                               {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                               {"LowerRight", 8}});
