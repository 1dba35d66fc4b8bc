/*
 * Registers CanvasScalerEx with the runtime as a component type.
 */
#include "game/ui/CanvasScalerEx.h"

namespace sushi {

RT_REGISTER_COMPONENT(CanvasScalerEx);

}  // namespace sushi
