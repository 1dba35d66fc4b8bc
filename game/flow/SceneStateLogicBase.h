#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/app/AppConst.h"
#include "game/flow/TransitionParam.h"
#include "runtime/scene/Scene.h"

namespace rt {
class Component;
class Engine;
class SceneManagerState;
}  // namespace rt

namespace sushi {

// The machinery of the scene state machine: the history of open scenes, sub-scene markers, the
// loads in flight, the pending archive request and the parameter tables. It learns of every
// load and unload from the runtime's notifications; the history changes only there.
class SceneStateLogicBase {
public:
    using SceneType = AppConst::SceneType;

    enum class TransitionType : int { Replace = 0, Push = 1, Pop = 2 };

    struct TransitionDef {
        SceneType Destination = SceneType::Invalid;  // Invalid: no transition
        bool IsUnloadCurrentScene = false;           // close the current scene once the destination loaded
        bool IsAssetBundleScene = false;
        bool ParallelLoadingEnabled = false;
        TransitionType TransitionMethod = TransitionType::Replace;
    };

    struct HistoryScene {
        SceneType sceneType = SceneType::Invalid;
        bool isAssetBundleScene = false;
        std::optional<AppConst::AssetBundleScene> abSceneInfo;
    };

    SceneStateLogicBase();
    virtual ~SceneStateLogicBase();
    SceneStateLogicBase(const SceneStateLogicBase&) = delete;
    SceneStateLogicBase& operator=(const SceneStateLogicBase&) = delete;

    // The type of a runtime scene: its build index when built in, else its archive scene's type.
    static SceneType SceneTypeOf(const rt::Scene& scene);
    // The type of the scene that holds `caller`; Invalid when none.
    static SceneType SceneTypeOf(const rt::Component* caller);

    // True when `caller` belongs to the current scene (logged when not).
    bool ValidateCaller(const rt::Component* caller) const;
    void Transit(const TransitionDef& def, const std::optional<TransitionParam>& param);
    // Unloads the scene below the current one, if any.
    void UnloadPrevStackedScene();

    bool RequestPushSubScene(SceneType parent, SceneType sub);
    bool RequestPopSubScene(SceneType parent, SceneType sub);

    SceneType GetCurrentScene() const;
    SceneType GetPrevScene() const;
    SceneType GetCurrentSubScene() const { return GetCurrentSubSceneOfScene(GetCurrentScene()); }
    SceneType GetCurrentSubSceneOfScene(SceneType parent) const;
    const TransitionParam* GetTransitionParam(SceneType scene) const;
    SceneType GetCurrentRequestedAssetBundleScene() const;
    // The scene loader's report that an archive scene's load ended. A failed one clears its
    // place in the loading list and the pending request, and closes the Loading scene, so the
    // next request (the start scene's reload) can run.
    void OnLoadingAssetBundleSceneFinished(SceneType requested, bool isError);

    const std::vector<HistoryScene>& History() const { return _sceneStack; }
    const std::vector<SceneType>& LoadingScenes() const { return _loadingScenes; }

    // How unused assets are released; the default writes a debug line. Tests count the calls.
    std::function<void()> releaseUnusedAssets;

    virtual TransitionDef GetNextSceneInfo(const std::optional<TransitionParam>& param) = 0;
    virtual TransitionDef GetPushSceneInfo(SceneType requestSceneType) = 0;
    virtual TransitionDef GetPrevSceneInfo() = 0;
    virtual TransitionDef GetReloadCurrentSceneInfo() = 0;
    virtual bool ValidatePushSubScene(SceneType parent, SceneType sub) = 0;
    virtual bool ValidatePopSubScene(SceneType parent, SceneType sub) = 0;

protected:
    virtual void OnTransitionStarted(SceneType from, SceneType to) { (void)from, (void)to; }
    virtual void OnCurrentSceneChanged(SceneType oldScene, SceneType newCurrentScene) {
        (void)oldScene, (void)newCurrentScene;
    }
    virtual void OnSubScenePushed(SceneType parent, SceneType pushed) { (void)parent, (void)pushed; }
    virtual void OnSubScenePoped(SceneType parent, SceneType poped) { (void)parent, (void)poped; }

    bool IsInHistory(SceneType scene) const;
    // Unloads every scene above `target` (nothing when it is not open).
    void GoBackTo(SceneType target);
    void UnloadHistoryScene(const HistoryScene& entry);
    void ReleaseUnusedAssets();

private:
    void OnSceneLoaded(rt::Scene& scene, rt::LoadSceneMode mode);
    void OnSceneUnloaded(rt::Scene& scene);
    void OnActiveSceneChanged(rt::Scene& current, rt::Scene& next);
    void Record(SceneType type, bool fromArchive);
    void Announce(SceneType newCurrent, const char* what);
    void StoreParam(SceneType scene, const std::optional<TransitionParam>& param);
    bool IsLoading(SceneType scene) const;

    std::vector<HistoryScene> _sceneStack;
    std::map<SceneType, std::vector<SceneType>> _subSceneStacks;
    std::vector<SceneType> _loadingScenes;
    SceneType _lastCurrentScene = SceneType::Invalid;
    std::optional<TransitionDef> CurrentRequestedAssetBundleScene;
    std::map<SceneType, TransitionParam> _sceneParams;

    rt::Engine* _engine = nullptr;
    int _loadedId = 0, _unloadedId = 0, _activeId = 0;
};

const char* ToString(SceneStateLogicBase::TransitionType t);

}  // namespace sushi
