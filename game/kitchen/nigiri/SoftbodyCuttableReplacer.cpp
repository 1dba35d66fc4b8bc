#include "game/kitchen/nigiri/SoftbodyCuttableReplacer.h"

#include "runtime/core/ComponentType.h"

namespace sushi {

void SoftbodyCuttableReplacer::Awake() { SoftbodyActorUtilBase::Awake(); }
void SoftbodyCuttableReplacer::Start() {}

RT_REGISTER_COMPONENT(SoftbodyCuttableReplacer);

}  // namespace sushi
