/*
 * Registers the topping marker component with the runtime.
 */
#include "game/kitchen/nigiri/NigiriNeta.h"

#include "runtime/core/ComponentType.h"

namespace sushi {

RT_REGISTER_COMPONENT(NigiriNeta);

}  // namespace sushi
