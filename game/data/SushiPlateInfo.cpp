/*
 * Registers the plate's data component with the runtime's component system.
 */
#include "game/data/SushiPlateInfo.h"

namespace sushi {

RT_REGISTER_COMPONENT(SushiPlateInfo);

}  // namespace sushi
