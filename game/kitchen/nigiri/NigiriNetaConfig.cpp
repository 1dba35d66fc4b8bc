/*
 * Registers the per-fish configuration component with the runtime.
 */
#include "game/kitchen/nigiri/NigiriNetaConfig.h"

#include "runtime/core/ComponentType.h"

namespace sushi {

RT_REGISTER_COMPONENT(NigiriNetaConfig);

}  // namespace sushi
