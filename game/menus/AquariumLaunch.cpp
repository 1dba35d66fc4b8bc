// --aquarium Y: straight to the aquarium from the first scene (through the counter, as a nigiri
// order would go), playing from the baked content folder, with the camera at height Y. A
// developer's way to look at the tank until the start screens and the content loader lead there.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "game/app/AppConst.h"
#include "game/app/DeviceUtils.h"
#include "game/events/EventManager.h"
#include "game/flow/StateManager.h"
#include "game/menus/AquariumUIHandler.h"
#include "runtime/content/Archive.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/core/Application.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/ArchiveScenes.h"

namespace sushi {
namespace {

using ST = AppConst::SceneType;
using API = StateManager::SceneManagementAPI;

// Opens the requested archive scene for the Loading scene, and reports how it went.
class AquariumLaunchLoader : public rt::Behaviour {
protected:
    void Start() override {
        const ST type = StateManager::Instance()->GetCurrentRequestedAssetBundleScene();
        auto row = AppConst::ABScenes.find(type);
        if (row == AppConst::ABScenes.end()) return;
        const bool additive = row->second.IsAdditive;
        auto op = rt::SceneManager::LoadSceneAsync(row->second.ABSceneName,
                                                   additive ? rt::LoadSceneMode::Additive : rt::LoadSceneMode::Single);
        op->OnCompleted([type, additive](rt::AsyncOperation& done) {
            if (additive && rt::SceneManager::State().GetSceneByBuildIndex(static_cast<int>(ST::Loading)))
                rt::SceneManager::UnloadSceneAsync(static_cast<int>(ST::Loading));
            StateManager::Instance()->OnLoadingAssetBundleSceneFinished(type, done.failed());
            if (done.failed()) EventManager::Instance()->TriggerEvent(AppConst::EVENT_ASSET_BUNDLE_LOADING_ERROR);
        });
    }
};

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
    auto prepared = std::make_shared<bool>(false);
    *hook = engine.AddHook(rt::Phase::PreUpdate, [&engine, hook, asked, prepared, cameraY] {
        if (!*prepared) {
            *prepared = true;
            const auto dir = rt::ContentPaths::BakedContentDir() / rt::ContentPaths::kPlatformFolder;
            std::error_code ec;
            const std::string variant = "." + DeviceUtils::ScreenVariantName(DeviceUtils::GetScreenVariant());
            for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
                std::string file = entry.path().filename().string();
                if (!entry.is_regular_file()) continue;
                if (file.ends_with(variant)) file.resize(file.size() - variant.size());
                if (!file.ends_with("_scene")) continue;
                if (auto archive = rt::Archive::OpenFile(entry.path(), file)) rt::ArchiveScenes::Add(archive);
            }
            engine.Scenes().RegisterBuiltIn(static_cast<int>(ST::Loading), "Loading", [](rt::Scene& s) {
                rt::GameObject::Create("Loading", &s)->AddComponent<AquariumLaunchLoader>();
                return true;
            });
            rt::Log::Info("--aquarium: playing the aquarium from {}", dir.string());
        }
        auto* state = StateManager::Instance();
        const ST current = state->GetCurrentScene();
        if (current == ST::NigiriAquariumScene) {
            auto handlers = rt::Object::FindAllOfType<AquariumUIHandler>();
            if (handlers.empty()) return;
            if (auto* mover = handlers.front()->cameraMover.get(); mover && std::isfinite(cameraY)) {
                rt::Transform* holder = mover->transform();
                const rt::Vec3 p = holder->position();
                holder->set_position({p.x, std::clamp(cameraY, mover->minPosition.y, mover->maxPosition.y), p.z});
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
