// --nigiri FISH: straight to the nigiri kitchen with that fish (Salmon, Tuna... or its id) once
// the launch's content update is done, through the counter and the aquarium as a caught fish
// would go. A developer's way to look at the kitchen.
#include <memory>
#include <string>

#include "game/app/AppConst.h"
#include "game/content/AssetBundleUpdateManager.h"
#include "game/flow/StateManager.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/scene/SceneManager.h"

namespace sushi {
namespace {

using ST = AppConst::SceneType;
using API = StateManager::SceneManagementAPI;
using NetaType = SushiConfig::NigiriNetaType;

// A component of the current scene to ask from; a scene still without content gets an empty
// object to ask with.
const rt::Component* CallerInCurrentScene() {
    const ST current = StateManager::Instance()->GetCurrentScene();
    for (int i = 0; i < rt::SceneManager::sceneCount(); ++i) {
        rt::Scene* s = rt::SceneManager::GetSceneAt(i);
        if (!s || !s->isLoaded() || SceneStateLogicBase::SceneTypeOf(*s) != current) continue;
        if (s->rootCount() == 0) rt::GameObject::Create("NigiriLaunch", s);
        return s->roots().front()->transform();
    }
    return nullptr;
}

bool ParseFish(const std::string& text, NetaType& out) {
    int value = 0;
    const rt::EnumInfo& info = rt::EnumTraits<NetaType>::Info();
    if (!info.ValueOf(text, value)) {
        try {
            size_t used = 0;
            value = std::stoi(text, &used);
            if (used != text.size() || !info.NameOf(value)) return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    out = static_cast<NetaType>(value);
    return out != NetaType::None;
}

void Install(rt::Engine& engine) {
    const auto option = rt::CommandLine::Get("nigiri");
    if (!option) return;
    NetaType fish = NetaType::Salmon;
    if (!ParseFish(*option, fish)) {
        rt::Log::Error("--nigiri: '{}' is no fish of the nigiri kitchen", *option);
        return;
    }
    auto hook = std::make_shared<int>(-1);
    auto asked = std::make_shared<ST>(ST::Invalid);
    auto updateSeen = std::make_shared<bool>(false);
    auto framesWaited = std::make_shared<int>(0);
    *hook = engine.AddHook(rt::Phase::PreUpdate, [&engine, hook, asked, updateSeen, framesWaited, fish] {
        auto* state = StateManager::Instance();
        if (AssetBundleUpdateManager::Instance()->Status() != AssetBundleUpdateManager::UpdateStatus::NotStarted) {
            *updateSeen = true;
            return;
        }
        if (!*updateSeen && ++*framesWaited < 120) return;  // it starts with the first scene
        const ST current = state->GetCurrentScene();
        if (current == ST::NigiriKitchenScene) {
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
        } else if (current == ST::NigiriAquariumScene) {
            // As if that fish had been caught.
            *asked = current;
            NigiriManager::Instance()->SelectedNetaType = fish;
            state->Request(API::GoToNextScene, caller);
        }
    });
}
RT_ENGINE_MODULE("NigiriLaunch", Install);

}  // namespace
}  // namespace sushi
