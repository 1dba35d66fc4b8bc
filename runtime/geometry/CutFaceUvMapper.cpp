/*
 * Registers the component; SplitOne reads its rect() when cutting.
 */
#include "runtime/geometry/CutFaceUvMapper.h"

#include "runtime/core/ComponentType.h"

namespace rt {

RT_REGISTER_COMPONENT(CutFaceUvMapper);

}  // namespace rt
