/*
 * Makes the topping marker known to the engine as a component.
 */
#include "game/kitchen/gunkan/GunkanNeta.h"

#include "runtime/core/ComponentType.h"

namespace sushi {

RT_REGISTER_COMPONENT(GunkanNeta);

}  // namespace sushi
