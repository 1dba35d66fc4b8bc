#include "runtime/ui/RectMask2D.h"

#include "runtime/core/ComponentType.h"

namespace rt {

// Scene files clip a menu or a list to its panel with it.
RT_REGISTER_COMPONENT(RectMask2D);

}  // namespace rt
