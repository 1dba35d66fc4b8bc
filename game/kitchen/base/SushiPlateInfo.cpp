/*
 * Registers the plate component's type with the runtime; it adds no behaviour.
 */
#include "game/kitchen/base/SushiPlateInfo.h"

namespace sushi {

RT_REGISTER_COMPONENT(SushiPlateInfo);

}  // namespace sushi
