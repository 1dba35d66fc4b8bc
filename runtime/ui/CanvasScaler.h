#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"

namespace rt {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// Sets its canvas's scale factor: a constant, or the screen size against a reference
// resolution, matched on width (0), height (1) or between (in log space, so halfway between
// a 2× and a 0.5× fit is 1×).
class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;  // serialized
    float scaleFactor = 1;                                 // serialized, constant mode
    Vec2 referenceResolution{800, 600};                    // serialized
    float matchWidthOrHeight = 0;                          // serialized
    float referencePixelsPerUnit = 100;                    // serialized

    static void Describe(Fields<CanvasScaler>& f) {
        f.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
            .Field("scaleFactor", &CanvasScaler::scaleFactor)
            .Field("referenceResolution", &CanvasScaler::referenceResolution)
            .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
            .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    }

    // The scale factor for a screen of that size.
    float ScaleFor(Vec2 screen) const;
    // Applies it to the canvas on this object.
    void Handle();
};

}  // namespace rt
RT_ENUM_NAMES(rt::ScaleMode, {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
