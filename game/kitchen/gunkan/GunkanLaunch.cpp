// --gunkan TOPPING: straight to the gunkan kitchen with that topping chosen (Ikura, Natto... or
// its id) once the launch's content update is done, through the counter. A developer's way to
// look at the kitchen. With --gunkan-carousel the kitchen pours from its tank carousel instead
// of the finger's nozzles and the menu; given alone, every gunkan kitchen of the run does (the
// scene itself starts with the finger's nozzles).
#include <string>

#include "game/app/AppConst.h"
#include "game/flow/DeveloperLaunch.h"
#include "game/flow/StateManager.h"
#include "game/kitchen/gunkan/GunkanNetaTableViewController.h"
#include "game/kitchen/gunkan/GunkanNozzleControllerBase.h"
#include "game/ui/UIAppearanceController.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace sushi {
namespace {

using ST = AppConst::SceneType;
using NetaType = SushiConfig::GunkanNetaType;

bool ParseTopping(const std::string& text, NetaType& out) {
    return DeveloperLaunch::ParseValue(text, out) && out != NetaType::None && out != NetaType::Camera;
}

// The scene starts with the finger's nozzles; the carousel waits beside them, switched off.
void UseCarousel(GunkanNetaTableViewController& menu) {
    GunkanNozzleControllerBase* nozzles = menu.nozzleController.get();
    if (!nozzles) return;
    rt::Transform* carousel = nozzles->transform()->parent() ? nozzles->transform()->parent()->Find("Carousel") : nullptr;
    if (!carousel) {
        rt::Log::Error("--gunkan-carousel: the kitchen has no carousel");
        return;
    }
    nozzles->gameObject()->SetActive(false);
    if (UIAppearanceController* shown = menu.tableViewAppearanceController.get()) shown->gameObject()->SetActive(false);
    carousel->gameObject()->SetActive(true);
}

void Install(rt::Engine& engine) {
    const auto option = rt::CommandLine::Get("gunkan");
    if (!option) {
        if (rt::CommandLine::Has("gunkan-carousel"))
            engine.AddHook(rt::Phase::PreUpdate, [] {
                // Once the menu has made its first choice, as the topping option waits for.
                for (auto* menu : rt::Object::FindAllOfType<GunkanNetaTableViewController>()) {
                    const GunkanNozzleControllerBase* nozzles = menu->nozzleController.get();
                    if (nozzles && nozzles->gameObject()->activeSelf() && menu->SelectedItemIndex() >= 0) UseCarousel(*menu);
                }
            });
        return;
    }
    NetaType topping = NetaType::Ikura;
    if (!ParseTopping(*option, topping)) {
        rt::Log::Error("--gunkan: '{}' is no topping of the gunkan kitchen", *option);
        return;
    }
    const bool carousel = rt::CommandLine::Has("gunkan-carousel");
    DeveloperLaunch::Walk(engine, "GunkanLaunch", [topping, carousel](ST current, const rt::Component& caller) {
        using API = StateManager::SceneManagementAPI;
        if (current == ST::GunkanKitchenScene) {
            // Chosen in the menu once it has made its own first choice.
            for (auto* menu : rt::Object::FindAllOfType<GunkanNetaTableViewController>()) {
                if (menu->SelectedItemIndex() < 0) return DeveloperLaunch::Step::Wait;
                const int index = menu->ItemIndexOf(topping);
                if (index < 0) rt::Log::Error("--gunkan: the menu has no topping {}", static_cast<int>(topping));
                else menu->set_SelectedItemIndex(index);
                if (carousel) UseCarousel(*menu);
                return DeveloperLaunch::Step::Done;
            }
            return DeveloperLaunch::Step::Wait;
        }
        if (current == ST::CounterScene) {
            StateManager::Instance()->Request(API::GoToNextScene, &caller,
                                              TransitionParam{{"KitchenType", AppConst::KitchenType::Gunkan}});
            return DeveloperLaunch::Step::Asked;
        }
        return DeveloperLaunch::TowardsTheAquarium(current, caller);
    });
}
RT_ENGINE_MODULE("GunkanLaunch", Install);

}  // namespace
}  // namespace sushi
