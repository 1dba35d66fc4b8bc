// --counter: straight to the counter from the first scene once the launch's content update is
// done, until the start screens take the player there themselves.
#include <memory>
#include <string>

#include "game/app/AppConst.h"
#include "game/data/ThemeManager.h"
#include "game/events/EventManager.h"
#include "game/flow/DeveloperLaunch.h"
#include "game/flow/StateManager.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace sushi {
namespace {

using ST = AppConst::SceneType;

void Install(rt::Engine& engine) {
    if (!rt::CommandLine::Has("counter")) return;
    // --theme NAME dresses the counter in that theme (to look at one without buying it), on the
    // first frame, once the game's services are up.
    if (auto theme = rt::CommandLine::Get("theme")) {
        auto hook = std::make_shared<int>(-1);
        *hook = engine.AddHook(rt::Phase::PreUpdate, [&engine, hook, name = *theme] {
            engine.RemoveHook(*hook);
            int value = 0;
            if (rt::EnumTraits<ThemeManager::ThemeType>::Info().ValueOf(name, value))
                ThemeManager::Instance()->SetCurrentTheme(static_cast<ThemeManager::ThemeType>(value));
            else
                rt::Log::Warning("--theme: no theme is called '{}'", name);
        });
    }
    DeveloperLaunch::Walk(engine, "CounterLaunch", [](ST current, const rt::Component& caller) {
        if (current == ST::CounterScene) return DeveloperLaunch::Step::Done;
        if (current != ST::SplashScene && current != ST::StartScene) return DeveloperLaunch::Step::Wait;
        StateManager::Instance()->Request(StateManager::SceneManagementAPI::GoToNextScene, &caller);
        return DeveloperLaunch::Step::Asked;
    });
}
RT_ENGINE_MODULE("CounterLaunch", Install);

}  // namespace
}  // namespace sushi
