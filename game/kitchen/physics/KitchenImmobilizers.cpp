/*
 * Registers the concrete nigiri and gunkan immobilizers as components; their behaviour comes from
 * the templates in the header.
 */
#include "game/kitchen/physics/KitchenImmobilizers.h"

namespace sushi {

RT_REGISTER_COMPONENT(NigiriRigidbodyImmobilizer);
RT_REGISTER_COMPONENT(NigiriSpringBoneImmobilizer);
RT_REGISTER_COMPONENT(GunkanRigidbodyImmobilizer);
RT_REGISTER_COMPONENT(GunkanSoftbodyImmobilizer);
RT_REGISTER_COMPONENT(GunkanSpringBoneImmobilizer);

}  // namespace sushi
