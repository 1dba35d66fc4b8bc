#include "game/kitchen/nigiri/NigiriFishDetector.h"

#include "runtime/core/ComponentType.h"

namespace sushi {

void NigiriFishDetector::OnTriggerEnter(rt::Collider*) {}

RT_REGISTER_COMPONENT(NigiriFishDetector);

}  // namespace sushi
