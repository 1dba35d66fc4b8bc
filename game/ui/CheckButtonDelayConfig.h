#pragma once

namespace sushi {

// Seconds before a kitchen's done button may appear after each step.
struct CheckButtonDelayConfig {
    float nigiriCutDelay = 1.0f;
    float nigiriNetaDelay = 2.5f;
    float gunkanNetaDelay = 2.0f;
    float makiNetaDelay = 1.5f;
    float makiCutDelay = 1.0f;
    float makiDecoDelay = 1.5f;
};

}  // namespace sushi
