/*
 * Registers the CanvasScalerEx component type with the runtime.
 */
#include "game/app/CanvasScalerEx.h"

namespace sushi {

RT_REGISTER_COMPONENT(CanvasScalerEx);

}  // namespace sushi
