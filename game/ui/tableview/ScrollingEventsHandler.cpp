/*
 * Registers the horizontal and vertical scroll handlers as components with the runtime.
 */
#include "game/ui/tableview/ScrollingEventsHandler.h"

#include "runtime/core/ComponentType.h"

namespace sushi {

RT_REGISTER_COMPONENT(ScrollingEventsHandlerHorizontal);
RT_REGISTER_COMPONENT(ScrollingEventsHandlerVertical);

}  // namespace sushi
