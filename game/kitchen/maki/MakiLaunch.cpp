// --maki FILLING: straight to the maki kitchen with that filling chosen (Salmon, Egg... or its
// id) once the launch's content update is done, through the counter. A developer's way to look
// at the kitchen; with --autoplay the bot plays it.
#include <string>

#include "game/app/AppConst.h"
#include "game/flow/DeveloperLaunch.h"
#include "game/flow/StateManager.h"
#include "game/kitchen/maki/MakiManager.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace sushi {
namespace {

using ST = AppConst::SceneType;
using NetaType = SushiConfig::MakiNetaType;

void Install(rt::Engine& engine) {
    const auto option = rt::CommandLine::Get("maki");
    if (!option) return;
    NetaType filling = NetaType::Salmon;
    if (!DeveloperLaunch::ParseValue(*option, filling) || filling == NetaType::None || filling == NetaType::Camera) {
        rt::Log::Error("--maki: '{}' is no filling of the maki kitchen", *option);
        return;
    }
    DeveloperLaunch::Walk(engine, "MakiLaunch", [filling](ST current, const rt::Component& caller) {
        using API = StateManager::SceneManagementAPI;
        if (current == ST::MakiKitchenScene) {
            MakiManager::Instance()->SetSelectedNetaType(filling);
            return DeveloperLaunch::Step::Done;
        }
        if (current == ST::CounterScene) {
            StateManager::Instance()->Request(API::GoToNextScene, &caller,
                                              TransitionParam{{"KitchenType", AppConst::KitchenType::Maki}});
            return DeveloperLaunch::Step::Asked;
        }
        return DeveloperLaunch::TowardsTheAquarium(current, caller);
    });
}
RT_ENGINE_MODULE("MakiLaunch", Install);

}  // namespace
}  // namespace sushi
