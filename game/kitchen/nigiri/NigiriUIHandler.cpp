#include "game/kitchen/nigiri/NigiriUIHandler.h"

#include "game/kitchen/cutting/CutNetaOperation.h"
#include "game/kitchen/nigiri/NigiriNetaConfig.h"
#include "game/kitchen/nigiri/NigiriNetaSpawner.h"
#include "runtime/core/ComponentType.h"

namespace sushi {

void NigiriUIHandler::Describe(rt::Fields<NigiriUIHandler>& f) {
    auto base = f.template As<KitchenBaseUIHandler>();
    KitchenBaseUIHandler::Describe(base);
    f.Field("buttonBackAnimator", &NigiriUIHandler::buttonBackAnimator)
        .Field("virtualCameras", &NigiriUIHandler::virtualCameras)
        .Field("doneButtonAppearanceController", &NigiriUIHandler::doneButtonAppearanceController)
        .Field("checkButtonDelayConfig", &NigiriUIHandler::checkButtonDelayConfig)
        .Field("cutNetaOperation", &NigiriUIHandler::cutNetaOperation)
        .Field("cuttableFishParent", &NigiriUIHandler::cuttableFishParent)
        .Field("netaSpawner", &NigiriUIHandler::netaSpawner)
        .Field("syari", &NigiriUIHandler::syari)
        .Field("turnTable", &NigiriUIHandler::turnTable)
        .Field("platePrefab", &NigiriUIHandler::platePrefab)
        .Field("solver", &NigiriUIHandler::solver)
        .Field("netaLandingSE", &NigiriUIHandler::netaLandingSE)
        .Field("nigiriDecorator", &NigiriUIHandler::nigiriDecorator)
        .Field("decoSelector", &NigiriUIHandler::decoSelector)
        .Field("autoRotation", &NigiriUIHandler::autoRotation)
        .Field("operationGuide", &NigiriUIHandler::operationGuide);
}

void NigiriUIHandler::Awake() {}
void NigiriUIHandler::OnEnable() {}
void NigiriUIHandler::OnDisable() {}
void NigiriUIHandler::Start() { KitchenBaseUIHandler::Start(); }
void NigiriUIHandler::Update() { KitchenBaseUIHandler::Update(); }
void NigiriUIHandler::OnCompletionButtonClicked() {}
void NigiriUIHandler::OnBackButtonClicked() {}
void NigiriUIHandler::OnBackKeyDown() {}
IOperationGuide* NigiriUIHandler::GetOperationGuide() { return operationGuide.get(); }

RT_REGISTER_COMPONENT(NigiriUIHandler);

}  // namespace sushi
