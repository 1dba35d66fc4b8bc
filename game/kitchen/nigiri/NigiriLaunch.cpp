// --nigiri FISH: straight to the nigiri kitchen with that fish (Salmon, Tuna... or its id) once
// the launch's content update is done, through the counter and the aquarium as a caught fish
// would go. A developer's way to look at the kitchen.
#include <string>

#include "game/app/AppConst.h"
#include "game/flow/DeveloperLaunch.h"
#include "game/flow/StateManager.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace sushi {
namespace {

using ST = AppConst::SceneType;
using NetaType = SushiConfig::NigiriNetaType;

bool ParseFish(const std::string& text, NetaType& out) {
    return DeveloperLaunch::ParseValue(text, out) && out != NetaType::None;
}

void Install(rt::Engine& engine) {
    const auto option = rt::CommandLine::Get("nigiri");
    if (!option) return;
    NetaType fish = NetaType::Salmon;
    if (!ParseFish(*option, fish)) {
        rt::Log::Error("--nigiri: '{}' is no fish of the nigiri kitchen", *option);
        return;
    }
    DeveloperLaunch::Walk(engine, "NigiriLaunch", [fish](ST current, const rt::Component& caller) {
        if (current == ST::NigiriKitchenScene) return DeveloperLaunch::Step::Done;
        if (current == ST::NigiriAquariumScene) {
            // As if that fish had been caught.
            NigiriManager::Instance()->SelectedNetaType = fish;
            StateManager::Instance()->Request(StateManager::SceneManagementAPI::GoToNextScene, &caller);
            return DeveloperLaunch::Step::Asked;
        }
        return DeveloperLaunch::TowardsTheAquarium(current, caller);
    });
}
RT_ENGINE_MODULE("NigiriLaunch", Install);

}  // namespace
}  // namespace sushi
