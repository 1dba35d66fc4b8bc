// --aquarium Y: straight to the aquarium once the launch's content update is done (through the
// counter, as a nigiri order would go), with the camera at height Y. A developer's way to look
// at the tank until the start screens lead there.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "game/app/AppConst.h"
#include "game/content/AssetBundleUpdateManager.h"
#include "game/flow/StateManager.h"
#include "game/menus/AquariumUIHandler.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/scene/SceneManager.h"

namespace sushi {
namespace {

using ST = AppConst::SceneType;
using API = StateManager::SceneManagementAPI;

// A component of the current scene to ask from; a scene still without content gets an empty
// object to ask with.
const rt::Component* CallerInCurrentScene() {
    const ST current = StateManager::Instance()->GetCurrentScene();
    for (int i = 0; i < rt::SceneManager::sceneCount(); ++i) {
        rt::Scene* s = rt::SceneManager::GetSceneAt(i);
        if (!s || !s->isLoaded() || SceneStateLogicBase::SceneTypeOf(*s) != current) continue;
        if (s->rootCount() == 0) rt::GameObject::Create("AquariumLaunch", s);
        return s->roots().front()->transform();
    }
    return nullptr;
}

void Install(rt::Engine& engine) {
    const auto option = rt::CommandLine::Get("aquarium");
    if (!option) return;
    float cameraY = 0;
    try {
        cameraY = std::stof(*option);
    } catch (const std::exception&) {
        rt::Log::Warning("--aquarium: '{}' is not a height; the camera starts where the scene puts it", *option);
        cameraY = std::numeric_limits<float>::quiet_NaN();
    }
    auto hook = std::make_shared<int>(-1);
    auto asked = std::make_shared<ST>(ST::Invalid);
    auto updateSeen = std::make_shared<bool>(false);
    auto framesWaited = std::make_shared<int>(0);
    *hook = engine.AddHook(rt::Phase::PreUpdate, [&engine, hook, asked, updateSeen, framesWaited, cameraY] {
        auto* state = StateManager::Instance();
        // The launch's content update runs first; the tank comes from what it brought.
        if (AssetBundleUpdateManager::Instance()->Status() != AssetBundleUpdateManager::UpdateStatus::NotStarted) {
            *updateSeen = true;
            return;
        }
        if (!*updateSeen && ++*framesWaited < 120) return;  // it starts with the first scene
        const ST current = state->GetCurrentScene();
        if (current == ST::NigiriAquariumScene) {
            auto handlers = rt::Object::FindAllOfType<AquariumUIHandler>();
            if (handlers.empty()) return;
            if (auto* mover = handlers.front()->cameraMover.get(); mover && std::isfinite(cameraY)) {
                rt::Transform* holder = mover->transform();
                const rt::Vec3 p = holder->position();
                holder->set_position({p.x, std::clamp(cameraY, mover->minPosition.y, mover->maxPosition.y), p.z});
                // The asked height is where the look starts: no opening move over it.
                if (auto* opening = handlers.front()->mainAnimator.get()) opening->set_enabled(false);
            }
            engine.RemoveHook(*hook);
            return;
        }
        if (*asked == current) return;
        const rt::Component* caller = CallerInCurrentScene();
        if (!caller) return;
        if (current == ST::SplashScene || current == ST::StartScene) {
            *asked = current;
            state->Request(API::GoToNextScene, caller);
        } else if (current == ST::CounterScene) {
            *asked = current;
            state->Request(API::GoToNextScene, caller, TransitionParam{{"KitchenType", AppConst::KitchenType::Nigiri}});
        }
    });
}
RT_ENGINE_MODULE("AquariumLaunch", Install);

}  // namespace
}  // namespace sushi
