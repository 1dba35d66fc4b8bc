#pragma once
#include "runtime/ui/LayoutGroup.h"

namespace rt {

// Children in a column, first at the top.
class VerticalLayoutGroup final : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
    static void Describe(Fields<VerticalLayoutGroup>& f) { auto base = f.template As<LayoutGroup>();
        LayoutGroup::Describe(base); }
};

}  // namespace rt
