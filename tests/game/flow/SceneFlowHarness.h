#pragma once
// Drives the scene state machine on real scene loads. Archive scenes come from real archives in
// a content folder read over file://, through the built-in Loading scene and its loader, each
// holding a scene with a root object named after the scene.
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/AppConst.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AssetBundleUpdateManager.h"
#include "game/content/AssetBundleUtils.h"
#include "game/content/LaunchContentUpdate.h"
#include "game/events/EventManager.h"
#include "game/flow/StateManager.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/core/Application.h"
#include "runtime/core/Behaviour.h"
#include "runtime/scene/SceneManager.h"
#include "tests/game/content/ContentFixture.h"
#include "tests/support/World.h"

namespace sushi::testing {

using ST = AppConst::SceneType;
using KT = AppConst::KitchenType;
using API = StateManager::SceneManagementAPI;

class SceneFlow {
public:
    // With `bakedContent` the archives are the game's own, from the default content address.
    explicit SceneFlow(rt::testing::World& world, bool bakedContent = false) : _world(world) {
        // The game as the headless player runs it: downloads reach it at fixed frames, from the
        // launch's update on, so a seed is one game.
        if (bakedContent) rt::Application::set_lockstep(true);
        if (!bakedContent) {
            for (const auto& [type, row] : AppConst::ABScenes)
                _content.Put(row.ABFielName, {{row.ABSceneName + ".json", SceneJson(row.ABSceneName, row.ABSceneName)}});
            _content.Publish();
            rt::CommandLine::Set("content-url", rt::ContentPaths::FileUrl(_content.root));
        }
        // The state machine on its own: a splash that only starts the launch's content update
        // and a start scene that only stands there, so neither moves the app by itself.
        auto& scenes = world.engine().Scenes();
        scenes.RegisterBuiltIn(static_cast<int>(ST::SplashScene), "Splash", [](rt::Scene& s) {
            rt::GameObject::Create("Splash", &s);
            LaunchContentUpdate::AddTo(s);
            return true;
        });
        scenes.RegisterBuiltIn(static_cast<int>(ST::StartScene), "Start", [](rt::Scene& s) {
            rt::GameObject::Create("Start", &s);
            return true;
        });
        world.Boot();
        // The splash scene's content update runs first, as at every launch.
        world.Step();
        for (int i = 0; i < 3000 && AssetBundleUpdateManager::Instance()->Status() !=
                                        AssetBundleUpdateManager::UpdateStatus::NotStarted; ++i) {
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        auto* bus = EventManager::Instance();
        for (const std::string* e :
             {&AppConst::EVENT_ON_KITCHEN_STARTED, &AppConst::EVENT_ON_KITCHEN_CANCELED,
              &AppConst::EVENT_ON_COMPLETION_SCENE_ENDED, &AppConst::EVENT_ASSET_BUNDLE_LOADING_ERROR})
            bus->StartListening(*e, [this, name = *e] { events.push_back(name.substr(6)); });
        bus->StartListeningObject(SceneStateLogic::EVENT_ON_CURRENT_SCENE_CHANGED, this, &SceneFlow::OnChanged);
        StateManager::Instance()->sceneStateLogic().releaseUnusedAssets = [this] { ++released; };
    }

    // A component of the open scene of that type (its root's transform), or null.
    static rt::Component* CallerIn(ST type) {
        for (int i = 0; i < rt::SceneManager::sceneCount(); ++i) {
            rt::Scene* s = rt::SceneManager::GetSceneAt(i);
            if (s && s->isLoaded() && SceneStateLogicBase::SceneTypeOf(*s) == type && s->rootCount() > 0)
                return s->roots().front()->transform();
        }
        return nullptr;
    }
    static rt::Component* Current() { return CallerIn(StateManager::Instance()->GetCurrentScene()); }

    void Request(API api, std::optional<TransitionParam> param = std::nullopt) {
        StateManager::Instance()->Request(api, Current(), std::move(param));
    }
    // Steps until no scene load is in flight (archive reads run on the download thread), then
    // a few frames more.
    void Settle() {
        auto idle = [] {
            auto& logic = StateManager::Instance()->sceneStateLogic();
            return logic.LoadingScenes().empty() && logic.GetCurrentRequestedAssetBundleScene() == ST::Invalid &&
                   !rt::SceneManager::State().GetSceneByBuildIndex(static_cast<int>(ST::Loading)) &&
                   !AssetBundleManager::isProcessing();
        };
        for (int i = 0; i < 3000 && !idle(); ++i) {
            _world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        _world.Step(12);
    }

    // From the first scene along a nigiri order's road (start, counter, aquarium) into the
    // nigiri kitchen.
    void WalkToNigiriKitchen() {
        Request(API::GoToNextScene);
        Settle();
        Request(API::GoToNextScene);
        Settle();
        Request(API::GoToNextScene, TransitionParam{{"KitchenType", AppConst::KitchenType::Nigiri}});
        Settle();
        Request(API::GoToNextScene);
        Settle();
    }

    // The counter's archive is gone from the server and the cache (or back on the server).
    void SetCounterArchiveMissing(bool missing) {
        if (missing)
            if (rt::ArchiveCache* cache = AssetBundleUtils::GetCacheByPath("main")) cache->RemoveAllVersions("counter_scene");
        const fs::path file = _content.Dir() / "counter_scene", hidden = _content.Dir() / "counter_scene.hidden";
        std::error_code ec;
        if (missing)
            fs::rename(file, hidden, ec);
        else
            fs::rename(hidden, file, ec);
    }

    static std::vector<ST> History() {
        std::vector<ST> out;
        for (const auto& h : StateManager::Instance()->sceneStateLogic().History()) out.push_back(h.sceneType);
        return out;
    }

    std::vector<std::string> events;
    int released = 0;

private:
    void OnChanged(const SceneStateLogic::OnCurrentSceneChangedEventParam& p) {
        events.push_back(EnumName(p.OldScene) + ">" + EnumName(p.NewCurrentScene));
    }

    rt::testing::World& _world;
    ServerContent _content;
};

inline TransitionParam Kitchen(KT k) { return {{"KitchenType", k}}; }
inline TransitionParam Push(ST s) { return {{"SceneType", s}}; }

}  // namespace sushi::testing
