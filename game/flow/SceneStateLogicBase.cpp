/*
 * Carries out scene transitions and keeps the history of open scenes, whose last entry is the
 * current one. Transit only asks the runtime to load or unload; the history changes when the
 * notifications come back, and the virtual hooks then tell the derived class. A built-in scene is
 * loaded directly, while an archive scene is left as a pending request for the loader in the
 * Loading scene. The list of loads in flight links the two halves: Transit adds to it, and
 * OnSceneLoaded records just the scenes found there, apart from the very first.
 */
#include "game/flow/SceneStateLogicBase.h"

#include <algorithm>

#include "runtime/core/Component.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/platform/Analytics.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/UnusedAssets.h"

namespace sushi {

using ST = AppConst::SceneType;

const char* ToString(SceneStateLogicBase::TransitionType t) {
    switch (t) {
        case SceneStateLogicBase::TransitionType::Replace: return "Replace";
        case SceneStateLogicBase::TransitionType::Push: return "Push";
        case SceneStateLogicBase::TransitionType::Pop: return "Pop";
    }
    return "?";
}

SceneStateLogicBase::SceneStateLogicBase() {
    releaseUnusedAssets = [] {
        const size_t freed = rt::UnloadUnusedAssets();
        rt::Log::Debug("SceneStateLogic: release unused assets ({} archives freed)", freed);
    };
    // Without an engine _engine stays null, which also tells the destructor that there is nothing
    // to remove.
    if (!rt::Engine::HasCurrent()) {
        rt::Log::Warning("SceneStateLogic: created without a running engine; it will not follow scene loads");
        return;
    }
    _engine = &rt::Engine::Current();
    auto& scenes = _engine->Scenes();
    _loadedId = scenes.sceneLoaded.Add([this](rt::Scene& s, rt::LoadSceneMode m) { OnSceneLoaded(s, m); });
    _unloadedId = scenes.sceneUnloaded.Add([this](rt::Scene& s) { OnSceneUnloaded(s); });
    _activeId = scenes.activeSceneChanged.Add([this](rt::Scene& a, rt::Scene& b) { OnActiveSceneChanged(a, b); });
}

SceneStateLogicBase::~SceneStateLogicBase() {
    // The engine may have gone first (end of a test); only a live one still holds our callbacks.
    if (_engine && rt::Engine::HasCurrent() && &rt::Engine::Current() == _engine) {
        auto& scenes = _engine->Scenes();
        scenes.sceneLoaded.Remove(_loadedId);
        scenes.sceneUnloaded.Remove(_unloadedId);
        scenes.activeSceneChanged.Remove(_activeId);
    }
}

ST SceneStateLogicBase::SceneTypeOf(const rt::Scene& scene) {
    // SceneType values double as build indexes, so the two must stay in step; archive scenes have
    // a negative index and are looked up by name.
    if (scene.buildIndex() >= 0) return static_cast<ST>(scene.buildIndex());
    return AppConst::GetSceneTypeFromAssetBundleSceneName(scene.name());
}

ST SceneStateLogicBase::SceneTypeOf(const rt::Component* caller) {
    if (!caller || caller->IsDestroyed() || !caller->gameObject() || !caller->gameObject()->scene()) return ST::Invalid;
    return SceneTypeOf(*caller->gameObject()->scene());
}

bool SceneStateLogicBase::ValidateCaller(const rt::Component* caller) const {
    ST callerScene = SceneTypeOf(caller);
    // Two Invalid values would compare equal when the history is empty and the caller has no
    // scene, so Invalid is refused separately.
    if (callerScene != GetCurrentScene() || callerScene == ST::Invalid) {
        rt::Log::Debug("{}.ValidateCaller: false, caller={}, current={}", "SceneStateLogic", EnumName(callerScene),
                       EnumName(GetCurrentScene()));
        return false;
    }
    return true;
}

ST SceneStateLogicBase::GetCurrentScene() const {
    return _sceneStack.empty() ? ST::Invalid : _sceneStack.back().sceneType;
}

ST SceneStateLogicBase::GetPrevScene() const {
    return _sceneStack.size() < 2 ? ST::Invalid : _sceneStack[_sceneStack.size() - 2].sceneType;
}

ST SceneStateLogicBase::GetCurrentSubSceneOfScene(ST parent) const {
    auto it = _subSceneStacks.find(parent);
    return it == _subSceneStacks.end() || it->second.empty() ? ST::Invalid : it->second.back();
}

const TransitionParam* SceneStateLogicBase::GetTransitionParam(ST scene) const {
    auto it = _sceneParams.find(scene);
    return it == _sceneParams.end() ? nullptr : &it->second;
}

ST SceneStateLogicBase::GetCurrentRequestedAssetBundleScene() const {
    return CurrentRequestedAssetBundleScene ? CurrentRequestedAssetBundleScene->Destination : ST::Invalid;
}

bool SceneStateLogicBase::IsInHistory(ST scene) const {
    return std::any_of(_sceneStack.begin(), _sceneStack.end(),
                       [scene](const HistoryScene& h) { return h.sceneType == scene; });
}

bool SceneStateLogicBase::IsLoading(ST scene) const {
    return std::find(_loadingScenes.begin(), _loadingScenes.end(), scene) != _loadingScenes.end();
}

void SceneStateLogicBase::StoreParam(ST scene, const std::optional<TransitionParam>& param) {
    // With no table given, one stored earlier for the same scene type stays in place.
    if (param) _sceneParams[scene] = *param;
}

void SceneStateLogicBase::ReleaseUnusedAssets() {
    if (releaseUnusedAssets) releaseUnusedAssets();
}

void SceneStateLogicBase::Transit(const TransitionDef& def, const std::optional<TransitionParam>& param) {
    if (def.Destination == ST::Invalid) return;
    // This refuses pops too, so the history is not unwound while a load is about to add to it.
    if (!def.ParallelLoadingEnabled && !_loadingScenes.empty()) {
        rt::Log::Debug("{}.Transit: {} was requested, but another scene is already loading", "SceneStateLogic",
                       EnumName(def.Destination));
        return;
    }
    if (IsLoading(def.Destination)) {
        rt::Log::Debug("{}.Transit: {} is already loading", "SceneStateLogic", EnumName(def.Destination));
        return;
    }
    const ST current = GetCurrentScene();
    rt::Log::Debug("{}.Transit: from={}, to={}, method={}, unloadCurrent(whenPush)={}", "SceneStateLogic",
                   EnumName(current), EnumName(def.Destination), ToString(def.TransitionMethod),
                   def.IsUnloadCurrentScene);
    auto& scenes = rt::SceneManager::State();

    if (def.IsAssetBundleScene && def.TransitionMethod != TransitionType::Pop) {
        // The Loading scene's loader opens the archive scene; the transition counts as started
        // once it has loaded.
        CurrentRequestedAssetBundleScene = def;
        scenes.LoadAsync(static_cast<int>(ST::Loading), rt::LoadSceneMode::Additive);
        // The destination is listed, not the Loading scene, so OnSceneLoaded leaves the Loading
        // scene out of the history.
        _loadingScenes.push_back(def.Destination);
        StoreParam(def.Destination, param);
        return;
    }
    if (def.TransitionMethod == TransitionType::Pop) {
        // Nothing joins the loading list, since the target is already open; the unload
        // notifications shorten the history.
        GoBackTo(def.Destination);
    } else if (def.TransitionMethod == TransitionType::Push) {
        scenes.LoadAsync(static_cast<int>(def.Destination), rt::LoadSceneMode::Additive);
        _loadingScenes.push_back(def.Destination);
        if (def.IsUnloadCurrentScene && !_sceneStack.empty()) UnloadHistoryScene(_sceneStack.back());
    } else {
        scenes.LoadAsync(static_cast<int>(def.Destination), rt::LoadSceneMode::Single);
        _loadingScenes.push_back(def.Destination);
    }
    OnTransitionStarted(current, def.Destination);
    // A pop can hand its target a new table this way, replacing the one stored when that scene was
    // opened.
    StoreParam(def.Destination, param);
}

void SceneStateLogicBase::GoBackTo(ST target) {
    // Without this test a target that is not open would make the loop unload the whole history.
    if (!IsInHistory(target)) return;
    // With Counter, Aquarium, Complete in the history and Counter as the target, Complete is
    // unloaded first and then Aquarium.
    for (size_t i = _sceneStack.size(); i-- > 0;) {
        if (_sceneStack[i].sceneType == target) break;
        UnloadHistoryScene(_sceneStack[i]);
    }
}

void SceneStateLogicBase::UnloadHistoryScene(const HistoryScene& entry) {
    auto& scenes = rt::SceneManager::State();
    // An archive scene has no build index, so it is closed by the name in the row that Record
    // copied from ABScenes.
    if (entry.isAssetBundleScene && entry.abSceneInfo)
        scenes.UnloadAsync(entry.abSceneInfo->ABSceneName);
    else
        scenes.UnloadAsync(static_cast<int>(entry.sceneType));
}

void SceneStateLogicBase::UnloadPrevStackedScene() {
    if (_sceneStack.size() < 2) return;
    UnloadHistoryScene(_sceneStack[_sceneStack.size() - 2]);
}

bool SceneStateLogicBase::RequestPushSubScene(ST parent, ST sub) {
    if (!ValidatePushSubScene(parent, sub)) return false;
    rt::Log::Debug("{}.PushSubScene: parent={}, sub={}", "SceneStateLogic", EnumName(parent), EnumName(sub));
    // A sub-scene is only a marker here; no load is started. It is added before the hook runs, so
    // the hook already sees it as the parent's newest.
    _subSceneStacks[parent].push_back(sub);
    OnSubScenePushed(parent, sub);
    return true;
}

bool SceneStateLogicBase::RequestPopSubScene(ST parent, ST sub) {
    if (!ValidatePopSubScene(parent, sub)) return false;
    auto it = _subSceneStacks.find(parent);
    if (it != _subSceneStacks.end()) {
        auto pos = std::find(it->second.rbegin(), it->second.rend(), sub);
        // erase needs a forward iterator: std::next(pos).base() points at the very element pos
        // refers to, while pos.base() would point one past it. With markers A, B, A, removing A
        // takes the last one and leaves A, B.
        if (pos != it->second.rend()) it->second.erase(std::next(pos).base());
    }
    OnSubScenePoped(parent, sub);
    return true;
}

void SceneStateLogicBase::OnLoadingAssetBundleSceneFinished(ST requested, bool isError) {
    // Success needs no work, because OnSceneLoaded clears the loading entry and the pending
    // request when the scene arrives.
    if (!isError) return;
    _sceneParams.erase(requested);
    // Without this every later request would be refused as "another scene is already loading".
    if (auto it = std::find(_loadingScenes.begin(), _loadingScenes.end(), requested); it != _loadingScenes.end())
        _loadingScenes.erase(it);
    if (CurrentRequestedAssetBundleScene && CurrentRequestedAssetBundleScene->Destination == requested)
        CurrentRequestedAssetBundleScene.reset();
    auto& scenes = rt::SceneManager::State();
    if (scenes.GetSceneByBuildIndex(static_cast<int>(ST::Loading))) scenes.UnloadAsync(static_cast<int>(ST::Loading));
    rt::Log::Warning("SceneStateLogic: loading {} failed; the request is dropped", EnumName(requested));
}

void SceneStateLogicBase::OnSceneLoaded(rt::Scene& scene, rt::LoadSceneMode mode) {
    rt::Analytics::CustomEvent("OnSceneLoaded", {{"scene_name", scene.name()}});
    const ST type = SceneTypeOf(scene);
    rt::Log::Debug("{}.OnSceneLoaded: scene={} (index={}), name={}, mode={}", "SceneStateLogic", EnumName(type),
                   scene.buildIndex(), scene.name(), rt::ToString(mode));

    if (scene.isArchiveScene() && CurrentRequestedAssetBundleScene &&
        CurrentRequestedAssetBundleScene->Destination == type) {
        const TransitionDef def = *CurrentRequestedAssetBundleScene;
        // The hook and the unload both need the history as it was before Record, while its last
        // entry is still the scene being left.
        OnTransitionStarted(GetCurrentScene(), type);
        if (def.IsUnloadCurrentScene && !_sceneStack.empty()) UnloadHistoryScene(_sceneStack.back());
        CurrentRequestedAssetBundleScene.reset();
    }

    if (auto it = std::find(_loadingScenes.begin(), _loadingScenes.end(), type); it != _loadingScenes.end()) {
        _loadingScenes.erase(it);
        Record(type, scene.isArchiveScene());
    } else if (_sceneStack.empty() && mode == rt::LoadSceneMode::Initial) {
        // The scene the app starts in was not requested through Transit, so it enters the history
        // here, and only while that is empty.
        Record(type, scene.isArchiveScene());
    }
}

void SceneStateLogicBase::Record(ST type, bool fromArchive) {
    HistoryScene h;
    h.sceneType = type;
    h.isAssetBundleScene = fromArchive;
    if (fromArchive)
        if (auto row = AppConst::ABScenes.find(type); row != AppConst::ABScenes.end()) h.abSceneInfo = row->second;
    // The entry goes in before the announcement, so a hook that asks for the current scene gets
    // the new one.
    _sceneStack.push_back(std::move(h));
    Announce(type, "OnCurrentSceneChanged");
}

void SceneStateLogicBase::Announce(ST newCurrent, const char* what) {
    rt::Log::Debug("{}.{}: old={}, new={}", "SceneStateLogic", what, EnumName(_lastCurrentScene), EnumName(newCurrent));
    // _lastCurrentScene outlives the history entries: when the move from counter to start scene
    // first empties the history and then records the start scene, the hook still receives
    // CounterScene as the old scene.
    const ST old = _lastCurrentScene;
    _lastCurrentScene = newCurrent;
    OnCurrentSceneChanged(old, newCurrent);
}

void SceneStateLogicBase::OnSceneUnloaded(rt::Scene& scene) {
    const ST type = SceneTypeOf(scene);
    rt::Log::Debug("{}.OnSceneUnloaded: scene={} (index={})", "SceneStateLogic", EnumName(type), scene.buildIndex());
    if (type == ST::Invalid) return;

    for (size_t i = _sceneStack.size(); i-- > 0;) {
        if (_sceneStack[i].sceneType != type) continue;
        const bool wasTop = i + 1 == _sceneStack.size();
        _sceneStack.erase(_sceneStack.begin() + static_cast<std::ptrdiff_t>(i));
        // An unload below the top leaves the current scene unchanged and is not announced. With an
        // archive request pending nothing is announced either, because the scene uncovered now is
        // expected to be covered or replaced, and Record announces the arrival.
        if (wasTop && !CurrentRequestedAssetBundleScene && !_sceneStack.empty())
            Announce(_sceneStack.back().sceneType, "OnCurrentSceneChangedByUnloadCurrentScene");
        // A reload reports the old instance's unload before the new one's load: the table
        // stored for the incoming instance stays with it.
        if (!IsLoading(type)) _sceneParams.erase(type);
        _subSceneStacks.erase(type);
        break;
    }
    // GetCurrentScene now gives the scene left on top, so when the cut-scene closes over the
    // nigiri kitchen, a marker for it under the kitchen goes too.
    if (auto it = _subSceneStacks.find(GetCurrentScene()); it != _subSceneStacks.end()) {
        auto& subs = it->second;
        if (auto pos = std::find(subs.begin(), subs.end(), type); pos != subs.end()) subs.erase(pos);
    }
}

void SceneStateLogicBase::OnActiveSceneChanged(rt::Scene& current, rt::Scene& next) {
    rt::Log::Debug("{}.OnActiveSceneChanged: current={}, next={}", "SceneStateLogic", current.name(), next.name());
    // A mismatch is only logged and the history stays as it is. Archive scenes have a negative
    // index and are skipped, as is index 0.
    if (next.buildIndex() > 0 && static_cast<ST>(next.buildIndex()) != GetCurrentScene())
        rt::Log::Debug("{}: current scene differ: Local={} SceneManager={}", "SceneStateLogic",
                       EnumName(GetCurrentScene()), next.name());
}

}  // namespace sushi
