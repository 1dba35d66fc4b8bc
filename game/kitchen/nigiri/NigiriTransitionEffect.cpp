#include "game/kitchen/nigiri/NigiriTransitionEffect.h"

#include "runtime/core/ComponentType.h"

namespace sushi {

void NigiriTransitionEffect::Start() {}

RT_REGISTER_COMPONENT(NigiriTransitionEffect);

}  // namespace sushi
