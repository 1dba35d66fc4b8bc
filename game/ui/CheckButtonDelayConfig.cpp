/*
 * Registers CheckButtonDelayConfig with the runtime as a component type.
 */
#include "game/ui/CheckButtonDelayConfig.h"

namespace sushi {

RT_REGISTER_COMPONENT(CheckButtonDelayConfig);

}  // namespace sushi
