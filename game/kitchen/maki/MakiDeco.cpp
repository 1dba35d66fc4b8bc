/*
 * Registers the decoration marker, whose data and field descriptions sit in the header.
 */
#include "game/kitchen/maki/MakiDeco.h"

#include "runtime/core/ComponentType.h"

namespace sushi {
RT_REGISTER_COMPONENT(MakiDeco);
}
