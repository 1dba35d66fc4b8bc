/*
 * Reads the selected topping from the shared GunkanManager on each call, so a new selection
 * applies at once.
 */
#include "game/kitchen/gunkan/GunkanNozzleController.h"

#include "game/kitchen/gunkan/GunkanManager.h"
#include "runtime/core/ComponentType.h"

namespace sushi {

GunkanNozzleControllerBase::NetaType GunkanNozzleController::GetSelectedNetaType() const {
    return GunkanManager::Instance()->SelectedNetaType;
}

RT_REGISTER_COMPONENT(GunkanNozzleController);

}  // namespace sushi
