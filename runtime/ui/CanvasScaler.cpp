/*
 * Works out a scale factor from the screen size and gives it to the canvas on the same object,
 * provided that is a root canvas; on a nested one it does nothing.
 */
#include "runtime/ui/CanvasScaler.h"

#include <cmath>

#include "runtime/core/GameObject.h"
#include "runtime/ui/Canvas.h"

namespace rt {

float CanvasScaler::ScaleFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return std::isfinite(scaleFactor) && scaleFactor > 0 ? scaleFactor : 1;
    // Sizes that are not positive have no usable ratio or logarithm, so the factor falls back to
    // 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float m = math::Clamp01(matchWidthOrHeight);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // For an 800 × 600 reference and a 1600 × 600 screen, logW is 1 and logH is 0: match 0 gives
    // 2, match 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

void CanvasScaler::Handle() {
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        canvas->set_scaleFactor(ScaleFor(Canvas::screenSize()));
}

RT_REGISTER_COMPONENT(CanvasScaler);

}  // namespace rt
