// --counter: straight to the counter from the first scene, playing from the baked content folder,
// until the start screens and the content loader take the player there themselves.
#include <filesystem>
#include <memory>

#include "game/app/AppConst.h"
#include "game/app/DeviceUtils.h"
#include "game/data/ThemeManager.h"
#include "game/events/EventManager.h"
#include "game/flow/StateManager.h"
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

// Opens the requested archive scene for the Loading scene, and reports how it went.
class CounterLaunchLoader : public rt::Behaviour {
protected:
    void Start() override {
        auto* state = StateManager::Instance();
        const ST type = state->GetCurrentRequestedAssetBundleScene();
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
    *hook = engine.AddHook(rt::Phase::PreUpdate, [&engine, hook, asked, prepared] {
        if (!*prepared) {
            *prepared = true;
            const auto dir = rt::ContentPaths::BakedContentDir() / rt::ContentPaths::kPlatformFolder;
            std::error_code ec;
            // Archives with screen variants come as <name>.ld/.sd/.hd: this device's one is used.
            const std::string variant = "." + DeviceUtils::ScreenVariantName(DeviceUtils::GetScreenVariant());
            for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
                std::string file = entry.path().filename().string();
                if (!entry.is_regular_file()) continue;
                if (file.ends_with(variant)) file.resize(file.size() - variant.size());
                if (!file.ends_with("_scene")) continue;
                if (auto archive = rt::Archive::OpenFile(entry.path(), file)) rt::ArchiveScenes::Add(archive);
            }
            engine.Scenes().RegisterBuiltIn(static_cast<int>(ST::Loading), "Loading", [](rt::Scene& s) {
                rt::GameObject::Create("Loading", &s)->AddComponent<CounterLaunchLoader>();
                return true;
            });
            rt::Log::Info("--counter: playing the counter from {}", dir.string());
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
