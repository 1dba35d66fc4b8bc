/*
 * Places the object distance units behind the target along its own forward axis, then adds
 * extraOffset in world axes.
 */
#include "game/kitchen/physics/OffsetPosition.h"

#include "runtime/core/Transform.h"

namespace sushi {

void OffsetPosition::UpdateTargetPosition(const rt::Vec3& target) {
    transform()->set_position(target - transform()->forward() * distance + extraOffset);
}

RT_REGISTER_COMPONENT(OffsetPosition);

}  // namespace sushi
