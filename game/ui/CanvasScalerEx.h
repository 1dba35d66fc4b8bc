#pragma once
#include "runtime/ui/CanvasScaler.h"

namespace sushi {

// The canvas scaler, under a type of its own so that other components can find the one
// that holds the scene's reference resolution.
class CanvasScalerEx : public rt::CanvasScaler {
public:
    static void Describe(rt::Fields<CanvasScalerEx>& f) {
        auto base = f.template As<rt::CanvasScaler>();
        rt::CanvasScaler::Describe(base);
    }
};

}  // namespace sushi
