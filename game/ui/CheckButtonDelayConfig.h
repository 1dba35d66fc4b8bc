#pragma once
#include "runtime/core/Component.h"

namespace sushi {

// Seconds before a kitchen's done button may appear after each step. A data asset: content
// authors it as a template holding this component, and the kitchens' handlers refer to it
// ({"asset": "templates/check_button_delay_config", "component": "CheckButtonDelayConfig"}).
class CheckButtonDelayConfig : public rt::Component {
public:
    float nigiriCutDelay = 1.0f;   // serialized
    float nigiriNetaDelay = 2.5f;  // serialized
    float gunkanNetaDelay = 2.0f;  // serialized
    float makiNetaDelay = 1.5f;    // serialized
    float makiCutDelay = 1.0f;     // serialized
    float makiDecoDelay = 1.5f;    // serialized

    static void Describe(rt::Fields<CheckButtonDelayConfig>& f) {
        f.Field("nigiriCutDelay", &CheckButtonDelayConfig::nigiriCutDelay)
            .Field("nigiriNetaDelay", &CheckButtonDelayConfig::nigiriNetaDelay)
            .Field("gunkanNetaDelay", &CheckButtonDelayConfig::gunkanNetaDelay)
            .Field("makiNetaDelay", &CheckButtonDelayConfig::makiNetaDelay)
            .Field("makiCutDelay", &CheckButtonDelayConfig::makiCutDelay)
            .Field("makiDecoDelay", &CheckButtonDelayConfig::makiDecoDelay);
    }
};

}  // namespace sushi
