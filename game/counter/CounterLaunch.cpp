// --counter: straight to the counter from the first scene once the launch's content update is
// done, until the start screens take the player there themselves.
#include <memory>

#include "game/app/AppConst.h"
#include "game/content/AssetBundleUpdateManager.h"
#include "game/data/ThemeManager.h"
#include "game/events/EventManager.h"
#include "game/flow/StateManager.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/scene/SceneManager.h"

namespace sushi {
namespace {

using ST = AppConst::SceneType;

const rt::Component* CallerInCurrentScene() {
    const ST current = StateManager::Instance()->GetCurrentScene();
    for (int i = 0; i < rt::SceneManager::sceneCount(); ++i) {
        rt::Scene* s = rt::SceneManager::GetSceneAt(i);
        if (s && s->isLoaded() && SceneStateLogicBase::SceneTypeOf(*s) == current && s->rootCount() > 0)
            return s->roots().front()->transform();
    }
    return nullptr;
}

void Install(rt::Engine& engine) {
    if (!rt::CommandLine::Has("counter")) return;
    auto hook = std::make_shared<int>(-1);
    auto asked = std::make_shared<ST>(ST::Invalid);
    auto prepared = std::make_shared<bool>(false);
    auto updateSeen = std::make_shared<bool>(false);
    auto framesWaited = std::make_shared<int>(0);
    *hook = engine.AddHook(rt::Phase::PreUpdate, [&engine, hook, asked, prepared, updateSeen, framesWaited] {
        if (!*prepared) {
            *prepared = true;
            // --theme NAME dresses the counter in that theme (to look at one without buying it).
            if (auto theme = rt::CommandLine::Get("theme")) {
                int value = 0;
                if (rt::EnumTraits<ThemeManager::ThemeType>::Info().ValueOf(*theme, value))
                    ThemeManager::Instance()->SetCurrentTheme(static_cast<ThemeManager::ThemeType>(value));
                else
                    rt::Log::Warning("--theme: no theme is called '{}'", *theme);
            }
        }
        auto* state = StateManager::Instance();
        const ST current = state->GetCurrentScene();
        if (current == ST::CounterScene) {
            engine.RemoveHook(*hook);
            return;
        }
        // The launch's content update runs first; the counter comes from what it brought.
        if (AssetBundleUpdateManager::Instance()->Status() != AssetBundleUpdateManager::UpdateStatus::NotStarted) {
            *updateSeen = true;
            return;
        }
        if (!*updateSeen && ++*framesWaited < 120) return;  // it starts with the first scene
        if ((current == ST::SplashScene || current == ST::StartScene) && *asked != current) {
            if (const rt::Component* caller = CallerInCurrentScene()) {
                *asked = current;
                state->Request(StateManager::SceneManagementAPI::GoToNextScene, caller);
            }
        }
    });
}
RT_ENGINE_MODULE("CounterLaunch", Install);

}  // namespace
}  // namespace sushi
