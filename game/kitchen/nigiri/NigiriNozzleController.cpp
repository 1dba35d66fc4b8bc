/*
 * Reads the selected decoration's gunkan nozzle item type through the decorator, giving None when
 * a link in that chain is missing, and refuses touch starts while NigiriManager marks a slice as
 * dragged.
 */
#include "game/kitchen/nigiri/NigiriNozzleController.h"

#include "game/kitchen/nigiri/NigiriDecorator.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "runtime/core/ComponentType.h"

namespace sushi {

GunkanNozzleControllerBase::NetaType NigiriNozzleController::GetSelectedNetaType() const {
    const NigiriDecorator* decorator = nigiriDecorator.get();
    const NigiriDecoConfig* config =
        decorator ? decorator->GetNigiriDecoConfig(NigiriManager::Instance()->SelectedDecoType()) : nullptr;
    // A decoration with another model type yields None even if a nozzle config is set on it.
    if (!config || config->modelType != NigiriDecoConfig::NigiriDecoModelType::GunkanNetaModel) return NetaType::None;
    const GunkanNozzleConfig* nozzle = config->gunkanNozzleConfig.get();
    return nozzle ? nozzle->itemType : NetaType::None;
}

bool NigiriNozzleController::CanStartTouch() const { return !NigiriManager::Instance()->IsNetaDragged; }

RT_REGISTER_COMPONENT(NigiriNozzleController);

}  // namespace sushi
