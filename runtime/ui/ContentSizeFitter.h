#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"

namespace rt {

enum class FitMode { Unconstrained = 0, PreferredSize = 1 };

// Sizes its element to its content's preferred size (a list's content under a scroll view).
class ContentSizeFitter : public Behaviour {
public:
    FitMode horizontalFit = FitMode::Unconstrained;  // serialized
    FitMode verticalFit = FitMode::Unconstrained;    // serialized

    static void Describe(Fields<ContentSizeFitter>& f) {
        f.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
    }

    void SetLayout();
};

}  // namespace rt
RT_ENUM_NAMES(rt::FitMode, {{"Unconstrained", 0}, {"PreferredSize", 1}});
