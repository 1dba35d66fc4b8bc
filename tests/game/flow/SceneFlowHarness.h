#pragma once
// Drives the scene state machine on real scene loads. Archive scenes come from a scene provider
// that makes a root object named after the scene, and the Loading scene carries a stand-in for
// the content scene loader: it opens the requested archive scene and reports how it went.
#include <string>
#include <vector>

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/flow/StateManager.h"
#include "runtime/core/Behaviour.h"
#include "runtime/scene/SceneManager.h"
#include "tests/support/World.h"

namespace sushi::testing {

using ST = AppConst::SceneType;
using KT = AppConst::KitchenType;
using API = StateManager::SceneManagementAPI;

class LoaderDouble : public rt::Behaviour {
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

class SceneFlow {
public:
    explicit SceneFlow(rt::testing::World& world) : _world(world) {
        auto& scenes = world.engine().Scenes();
        scenes.RegisterBuiltIn(static_cast<int>(ST::Loading), "Loading", [](rt::Scene& s) {
            rt::GameObject::Create("Loading", &s)->AddComponent<LoaderDouble>();
            return true;
        });
        scenes.SetProvider([this](const std::string& name) -> rt::SceneBuilder {
            if (AppConst::GetSceneTypeFromAssetBundleSceneName(name) == ST::Invalid || archiveMissing) return {};
            return [name](rt::Scene& s) {
                rt::GameObject::Create(name, &s);
                return true;
            };
        });
        world.Boot();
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
    void Settle() { _world.Step(12); }

    static std::vector<ST> History() {
        std::vector<ST> out;
        for (const auto& h : StateManager::Instance()->sceneStateLogic().History()) out.push_back(h.sceneType);
        return out;
    }

    std::vector<std::string> events;
    int released = 0;
    bool archiveMissing = false;

private:
    void OnChanged(const SceneStateLogic::OnCurrentSceneChangedEventParam& p) {
        events.push_back(EnumName(p.OldScene) + ">" + EnumName(p.NewCurrentScene));
    }

    rt::testing::World& _world;
};

inline TransitionParam Kitchen(KT k) { return {{"KitchenType", k}}; }
inline TransitionParam Push(ST s) { return {{"SceneType", s}}; }

}  // namespace sushi::testing
