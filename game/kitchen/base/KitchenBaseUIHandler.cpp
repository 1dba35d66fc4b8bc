#include "game/kitchen/base/KitchenBaseUIHandler.h"

#include "game/data/SushiContainer.h"
#include "game/flow/SceneStateLogicBase.h"
#include "game/flow/StateManager.h"
#include "runtime/input/Input.h"
#include "runtime/ui/EventSystem.h"

namespace sushi {

void KitchenBaseUIHandler::RequestNextScene() {
    StateManager::Instance()->Request(StateManager::SceneManagementAPI::GoToNextScene, this);
}

bool KitchenBaseUIHandler::IsOwnSceneCurrent() const {
    const auto own = SceneStateLogicBase::SceneTypeOf(this);
    return own != AppConst::SceneType::Invalid && own == StateManager::Instance()->GetCurrentScene();
}

bool KitchenBaseUIHandler::IsTouchOver(const rt::Component* element) {
    return element && rt::EventSystem::current().IsPointerOverObject(rt::Input::mousePosition(), element->gameObject(), true);
}

void KitchenBaseUIHandler::HandToSushiContainer(rt::GameObject* plate) { SushiContainer::Instance()->AddSushi(plate); }

void KitchenBaseUIHandler::LogNetaCounts(const std::vector<const rt::EnumInfo*>& enums, const NetaCounterView& counts) {
    for (const rt::EnumInfo* info : enums) {
        if (!info) continue;
        for (const auto& [name, value] : info->values)
            if (int n = counts.CountOf(value); n > 0) rt::Log::Debug("### type={} [{}], {}", name, value, n);
    }
}

rt::GameObject* KitchenBaseUIHandler::MakePlate(const rt::GameObject* prefab) {
    if (prefab) return rt::Instantiate(prefab);
    // A kitchen scene without its plate template still hands over a plate.
    rt::Log::Warning("KitchenBaseUIHandler: no plate template; an empty plate stands in");
    auto* plate = rt::GameObject::Create("Plate");
    plate->set_tag(AppConst::TAG_PLATE);
    return plate;
}

RT_REGISTER_COMPONENT(KitchenBaseUIHandler);

}  // namespace sushi
