/*
 * Registers the filling config so that assets can name it.
 */
#include "game/kitchen/maki/MakiNetaConfig.h"

#include "runtime/core/ComponentType.h"

namespace sushi {
RT_REGISTER_COMPONENT(MakiNetaConfig);
}
