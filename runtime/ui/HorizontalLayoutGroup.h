#pragma once
#include "runtime/ui/LayoutGroup.h"

namespace rt {

// Children in a row, first on the left.
class HorizontalLayoutGroup final : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
    static void Describe(Fields<HorizontalLayoutGroup>& f) { auto base = f.template As<LayoutGroup>();
        LayoutGroup::Describe(base); }
};

}  // namespace rt
