/*
 * Measures the children of a layout element along both axes, then writes the results to their
 * RectTransforms. PreferredSize and SetLayout share Children and ChildSize, so the size a group
 * reports and the layout it makes rest on the same measurements. LayoutElement::PreferredSize asks
 * a child's own layout group in turn, so nested groups are measured recursively. Nothing is cached
 * between calls.
 */
#include "runtime/ui/LayoutGroup.h"

#include <algorithm>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/HorizontalLayoutGroup.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/VerticalLayoutGroup.h"

namespace rt {
namespace {

// Where the run sits in the free space: 0 left/top, 0.5 centre, 1 right/bottom.
float AlignmentFraction(TextAnchor a, int axis) {
    // The enum counts row by row in threes: LowerCenter is 7, so 7 % 3 = 1 gives 0.5 across and 7
    // / 3 = 2 gives 1 down.
    int i = static_cast<int>(a);
    return (axis == 0 ? i % 3 : i / 3) * 0.5f;
}

}  // namespace

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        if (!t->gameObject()->activeInHierarchy()) continue;
        auto* rt = t->gameObject()->GetComponent<RectTransform>();
        if (rt && !LayoutElement::Ignored(rt)) out.push_back(rt);
    }
    return out;
}

float LayoutGroup::ChildSize(RectTransform* c, int axis) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    // An uncontrolled child is measured by its present rectangle, so its own anchors and size
    // delta decide.
    return control ? LayoutElement::PreferredSize(c, axis) : c->rect().size()[axis];
}

float LayoutGroup::PreferredSize(int axis) const {
    const int main = _vertical ? 1 : 0;
    float pad = axis == 0 ? paddingLeft + paddingRight : paddingTop + paddingBottom;
    auto children = Children();
    float total = 0;
    for (auto* c : children) {
        float s = ChildSize(c, axis);
        // Sizes add up along the run; across it the largest child decides.
        total = axis == main ? total + s : std::max(total, s);
    }
    if (axis == main && children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
    return total + pad;
}

void LayoutGroup::SetLayout() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    auto children = Children();
    if (children.empty()) return;
    const UIRect r = self->rect();
    const int main = _vertical ? 1 : 0;
    const float n = static_cast<float>(children.size());

    struct Slot {
        float pos[2], size[2];
    };
    // Both axes are filled in before any child is changed, because new anchors would alter the
    // rectangle an uncontrolled child is measured by.
    std::vector<Slot> slots(children.size());
    for (int axis = 0; axis < 2; ++axis) {
        const bool control = axis == 0 ? childControlWidth : childControlHeight;
        const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
        const float padStart = axis == 0 ? paddingLeft : paddingTop;
        const float inner = r.size()[axis] - (axis == 0 ? paddingLeft + paddingRight : paddingTop + paddingBottom);
        const float align = AlignmentFraction(childAlignment, axis);
        if (axis == main) {
            float total = 0;
            for (size_t i = 0; i < children.size(); ++i) total += slots[i].size[axis] = ChildSize(children[i], axis);
            total += spacing * (n - 1);
            // Clamped so that an overfull run never shrinks its children. With inner 300, spacing
            // 10 and two children of 50, total is 110, extra 190 and grow 95: controlled children
            // become 145 wide, at 0 and 155, and end at 300.
            float extra = std::max(0.0f, inner - total);
            float grow = expand ? extra / n : 0;  // each child's share when the run fills the space
            // The free space is not clamped here, so an overfull centred run sticks out equally at
            // both ends.
            float cursor = padStart + (expand ? 0 : (inner - total) * align);
            for (auto& s : slots) {
                if (control) s.size[axis] += grow;
                // Without control the child keeps its size and its share becomes empty space,
                // split around it by the alignment.
                s.pos[axis] = cursor + (control ? 0 : grow * align);
                cursor += s.size[axis] + (control ? 0 : grow) + spacing;
            }
        } else {
            for (size_t i = 0; i < children.size(); ++i) {
                float size = ChildSize(children[i], axis);
                // Across the run a controlled child fills the inner size or is cut down to it; an
                // uncontrolled one may overhang.
                if (control) size = expand ? inner : std::min(size, inner);
                slots[i].size[axis] = size;
                slots[i].pos[axis] = padStart + (inner - size) * align;
            }
        }
    }
    // Children hang from the parent's top-left corner; y grows downward from there.
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        const Slot& s = slots[i];
        c->set_anchorMin({0, 1});
        c->set_anchorMax({0, 1});
        c->set_sizeDelta({s.size[0], s.size[1]});
        Vec2 pv = c->pivot();
        // The anchored position locates the pivot, and y points up while slots count down from the
        // top: top 10, height 40 and pivot 0.5 give -10 - 20 = -30.
        c->set_anchoredPosition({s.pos[0] + s.size[0] * pv.x, -s.pos[1] - s.size[1] * (1 - pv.y)});
    }
}

// --- LayoutElement ---

bool LayoutElement::Ignored(const RectTransform* rt) {
    auto* le = rt->GetComponent<LayoutElement>();
    return le && le->isActiveAndEnabled() && le->ignoreLayout;
}

float LayoutElement::PreferredSize(const RectTransform* rt, int axis) {
    if (auto* le = rt->GetComponent<LayoutElement>(); le && le->isActiveAndEnabled()) {
        float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
        // Zero counts as set; a negative value falls through to the group or the graphics.
        if (v >= 0) return v;
    }
    if (auto* group = rt->GetComponent<LayoutGroup>(); group && group->isActiveAndEnabled())
        return group->PreferredSize(axis);
    float best = 0;
    for (auto* g : rt->gameObject()->GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) best = std::max(best, g->PreferredSize()[axis]);
    return best;
}

float LayoutElement::FlexibleSize(const RectTransform* rt, int axis) {
    // An unset value is negative, so the maximum turns it into 0.
    if (auto* le = rt->GetComponent<LayoutElement>(); le && le->isActiveAndEnabled())
        return std::max(0.0f, axis == 0 ? le->flexibleWidth : le->flexibleHeight);
    return 0;
}

RT_REGISTER_COMPONENT(LayoutElement);
RT_REGISTER_COMPONENT(HorizontalLayoutGroup);
RT_REGISTER_COMPONENT(VerticalLayoutGroup);

}  // namespace rt
