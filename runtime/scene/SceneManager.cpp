/*
 * Queues scene loads and unloads, carries them out in ProcessPending on a later frame, and reports
 * the outcome through an AsyncOperation and the scene signals. DoLoad gets a builder from Resolve,
 * runs it into a scene made by NewScene, and only then unloads the scenes that a single load
 * replaces. LoadNow takes the same path at once. _scenes owns the open scenes in creation order,
 * while _active and _building are plain pointers to scenes in it.
 */
#include "runtime/scene/SceneManager.h"

#include <algorithm>

#include "runtime/core/Log.h"
#include "runtime/core/Time.h"

namespace rt {

const char* ToString(LoadSceneMode m) {
    switch (m) {
        case LoadSceneMode::Single: return "Single";
        case LoadSceneMode::Additive: return "Additive";
        case LoadSceneMode::Initial: return "Initial";
    }
    // Reached by a number cast to the enum that matches no case, such as 2.
    return "?";
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
    if (_done)
        fn(*this);
    else
        _callbacks.push_back(std::move(fn));
}

// _done is set before the callbacks run, so a callback that calls OnCompleted on this operation
// has its function run at once. Moving the list to a local keeps the loop valid and lets the
// callbacks go when it ends.
void AsyncOperation::Finish(bool failed) {
    _done = true;
    _failed = failed;
    _progress = 1;
    auto cbs = std::move(_callbacks);
    _callbacks.clear();
    for (auto& cb : cbs) cb(*this);
}

// The persistent scene is kept outside _scenes, so lookups, counts and single loads pass it by.
// Its handle of -1 cannot clash with those of NewScene, which start at 1. The empty scene stands
// for "none" when activeSceneChanged needs an old scene.
SceneManagerState::SceneManagerState() {
    _persistentScene = std::make_unique<Scene>();
    _persistentScene->_name = "DontDestroyOnLoad";
    _persistentScene->_handle = -1;
    _persistentScene->_loaded = true;
    _persistentScene->_persistent = true;
    _emptyScene = std::make_unique<Scene>();
}

SceneManagerState::~SceneManagerState() = default;

// Registering an index again replaces its name and builder.
void SceneManagerState::RegisterBuiltIn(int buildIndex, std::string name, SceneBuilder builder) {
    _builtIns[buildIndex] = BuiltIn{std::move(name), std::move(builder)};
}

void SceneManagerState::ClearBuiltIns() { _builtIns.clear(); }

namespace {
// The operation comes back unfinished; the callers mark it with Finish(true).
std::shared_ptr<AsyncOperation> Failed() {
    auto op = std::make_shared<AsyncOperation>();
    return op;
}
}  // namespace

// Nothing is looked up here: an unknown index shows up as a failed operation once ProcessPending
// reaches the request.
std::shared_ptr<AsyncOperation> SceneManagerState::LoadAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    _pending.push_back({false, buildIndex, "", nullptr, mode, Time::frameCount(), op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManagerState::LoadAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    _pending.push_back({false, -1, name, nullptr, mode, Time::frameCount(), op});
    if (_prefetcher) _prefetcher(name);
    return op;
}

// Goes through DoLoad like a queued request, so the notifications are sent before this returns.
// The return value carries the result; the operation made here is only there because DoLoad
// finishes one.
bool SceneManagerState::LoadNow(int buildIndex, LoadSceneMode mode) {
    Pending p{false, buildIndex, "", nullptr, mode, Time::frameCount(), std::make_shared<AsyncOperation>()};
    return DoLoad(p);
}

// Runs no builder and raises no signal.
Scene* SceneManagerState::EnsureUntitledScene() {
    if (_active) return _active;
    Scene* s = NewScene("", -1, false);
    s->_loaded = true;
    _active = s;
    return s;
}

// A refused request comes back already finished, so OnCompleted on it runs its function at once.
// An accepted one waits for ProcessPending.
std::shared_ptr<AsyncOperation> SceneManagerState::UnloadAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    if (!scene || !scene->_loaded || scene->_persistent) {
        Log::Warning("SceneManager: unload of a scene that is not loaded");
        op->Finish(true);
        return op;
    }
    Pending p;
    p.unload = true;
    p.target = nullptr;
    p.buildIndex = scene->_handle;  // by handle: the scene may go away before the frame ends
    p.requestedFrame = Time::frameCount();
    p.op = op;
    _pending.push_back(std::move(p));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManagerState::UnloadAsync(int buildIndex) {
    Scene* s = GetSceneByBuildIndex(buildIndex);
    if (!s) {
        Log::Warning("SceneManager: no loaded scene has build index {}", buildIndex);
        auto op = Failed();
        op->Finish(true);
        return op;
    }
    return UnloadAsync(s);
}

std::shared_ptr<AsyncOperation> SceneManagerState::UnloadAsync(const std::string& name) {
    Scene* s = GetSceneByName(name);
    if (!s) {
        Log::Warning("SceneManager: no loaded scene is named {}", name);
        auto op = Failed();
        op->Finish(true);
        return op;
    }
    return UnloadAsync(s);
}

bool SceneManagerState::SetActiveScene(Scene* scene) {
    if (!scene || !scene->_loaded || scene->_persistent) return false;
    if (scene == _active) return true;
    Scene* old = _active ? _active : _emptyScene.get();
    // Switched before the signal, so a handler that asks for the active scene gets the new one.
    _active = scene;
    activeSceneChanged.Raise(*old, *scene);
    return true;
}

// A scene still being built is skipped, and of several with one name the earliest made is
// returned.
Scene* SceneManagerState::GetSceneByName(const std::string& name) const {
    for (auto& s : _scenes)
        if (s->_loaded && s->_name == name) return s.get();
    return nullptr;
}

Scene* SceneManagerState::GetSceneByBuildIndex(int buildIndex) const {
    if (buildIndex < 0) return nullptr;
    for (auto& s : _scenes)
        if (s->_loaded && s->_buildIndex == buildIndex) return s.get();
    return nullptr;
}

// Unlike the lookups by name and build index, this can return a scene that is still being built.
Scene* SceneManagerState::GetSceneAt(int i) const {
    if (i < 0 || i >= sceneCount()) return nullptr;
    return _scenes[static_cast<size_t>(i)].get();
}

// Handles count up and are not reused, so an old handle cannot match a newer scene. _loaded stays
// false until the caller sets it.
Scene* SceneManagerState::NewScene(const std::string& name, int buildIndex, bool archive) {
    auto s = std::make_unique<Scene>();
    s->_handle = _nextHandle++;
    s->_name = name;
    s->_buildIndex = buildIndex;
    s->_fromArchive = archive;
    Scene* raw = s.get();
    _scenes.push_back(std::move(s));
    return raw;
}

// An index of 0 or more is looked up among the built-ins alone. A name is tried on the built-ins
// first, in index order: if 2 and 5 share a name, 2 wins and the provider is not asked.
bool SceneManagerState::Resolve(const Pending& p, std::string& name, int& index, SceneBuilder& builder,
                                bool& archive) const {
    archive = false;
    if (p.buildIndex >= 0) {
        auto it = _builtIns.find(p.buildIndex);
        if (it == _builtIns.end()) return false;
        name = it->second.name;
        index = p.buildIndex;
        builder = it->second.builder;
        return true;
    }
    for (auto& [i, b] : _builtIns)
        if (b.name == p.name) {
            name = b.name;
            index = i;
            builder = b.builder;
            return true;
        }
    if (_provider) {
        builder = _provider(p.name);
        if (builder) {
            name = p.name;
            index = -1;
            archive = true;
            return true;
        }
    }
    return false;
}

bool SceneManagerState::DoLoad(const Pending& p) {
    std::string name;
    int index = -1;
    SceneBuilder builder;
    bool archive = false;
    if (!Resolve(p, name, index, builder, archive)) {
        if (p.buildIndex >= 0)
            Log::Error("SceneManager: scene with build index {} not found", p.buildIndex);
        else
            Log::Error("SceneManager: scene '{}' not found", p.name);
        p.op->Finish(true);
        return false;
    }
    Engine& engine = Engine::Current();

    // The new scene is built first (asleep), so a scene that cannot be built leaves the open
    // ones as they were.
    Scene* s = NewScene(name, index, archive);
    // Kept and put back later, because a builder may itself call LoadNow and the outer scene must
    // then be the target again.
    Scene* prevBuilding = _building;
    _building = s;
    engine.BeginDeferredActivation();
    bool ok = false;
    try {
        // A built-in registered without a builder loads as an empty scene.
        ok = builder ? builder(*s) : true;
    } catch (const std::exception& e) {
        Log::Error("SceneManager: building scene '{}' failed: {}", name, e.what());
        ok = false;
    }
    if (!ok) {
        // Nothing half-built stays: the objects never woke up, and go now.
        auto roots = s->_roots;
        // Destroyed before deferred activation ends, or the objects would wake; ProcessDestroys
        // then runs while their scene still exists.
        for (GameObject* r : roots) engine.Destroy(r);
        engine.EndDeferredActivation();
        engine.ProcessDestroys();
        _building = prevBuilding;
        _scenes.erase(std::remove_if(_scenes.begin(), _scenes.end(),
                                     [s](const std::unique_ptr<Scene>& x) { return x.get() == s; }),
                      _scenes.end());
        Log::Error("SceneManager: scene '{}' could not be loaded", name);
        p.op->Finish(true);
        return false;
    }

    if (p.mode == LoadSceneMode::Single) {
        // Every other open scene goes, each with its notification, before the new one wakes.
        std::vector<int> handles;
        for (auto& sc : _scenes)
            if (sc.get() != s) handles.push_back(sc->_handle);
        // Cleared first so that DoUnload does not pick a substitute active scene for each one that
        // goes. With A and B open and C loading, A is unloaded, then B, then the active scene
        // changes from the empty scene to C.
        _active = nullptr;
        // Handles are used because DoUnload erases from _scenes, which invalidates iterators, and
        // a handler may change the list too. A handle no longer found is passed over.
        for (int h : handles)
            for (auto& sc : _scenes)
                if (sc->_handle == h) {
                    DoUnload(sc.get(), true);
                    break;
                }
    }
    s->_loaded = true;
    engine.EndDeferredActivation();
    _building = prevBuilding;

    // An additive load takes over as active scene only when there is none.
    if (p.mode != LoadSceneMode::Additive || !_active) {
        Scene* old = _active ? _active : _emptyScene.get();
        _active = s;
        activeSceneChanged.Raise(*old, *s);
    }
    sceneLoaded.Raise(*s, p.mode);
    p.op->Finish(false);
    return true;
}

void SceneManagerState::DoUnload(Scene* scene, bool notify) {
    Engine& engine = Engine::Current();
    // A copy, so the loop stays valid if destroying an object edits the scene's own root list.
    auto roots = scene->_roots;
    for (GameObject* r : roots) engine.Destroy(r);
    engine.ProcessDestroys();
    scene->_loaded = false;

    // The scene object lives until its notification has been sent.
    std::unique_ptr<Scene> owned;
    for (auto it = _scenes.begin(); it != _scenes.end(); ++it)
        if (it->get() == scene) {
            owned = std::move(*it);
            _scenes.erase(it);
            break;
        }
    // The scene made last takes over: with 1, 2 and 3 open and 2 active, unloading 2 makes 3
    // active. This change is raised before sceneUnloaded.
    if (_active == scene) {
        _active = nullptr;
        if (!_scenes.empty() && notify) {
            _active = _scenes.back().get();
            activeSceneChanged.Raise(*scene, *_active);
        }
    }
    if (notify) sceneUnloaded.Raise(*scene);
}

void SceneManagerState::ProcessPending() {
    const int64_t frame = Time::frameCount();
    // Only what was asked in an earlier frame; a load asked from a notification waits a frame.
    std::vector<Pending> ready;
    // Ready requests are moved out, in the order asked, before one of them runs, since callbacks
    // may add to _pending. A request made in frame 10 runs in frame 11 at the earliest.
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->requestedFrame < frame) {
            ready.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : ready) {
        if (p.unload) {
            Scene* target = nullptr;
            for (auto& s : _scenes)
                if (s->_handle == p.buildIndex) target = s.get();
            // An earlier request of the same batch, such as a single load, may have removed the
            // scene already.
            if (!target) {
                p.op->Finish(true);
                continue;
            }
            DoUnload(target, true);
            p.op->Finish(false);
        } else {
            DoLoad(p);
        }
    }
}

// Waiting operations are dropped without Finish, so their callbacks do not run. Only the pointers
// to root objects are cleared here.
void SceneManagerState::UnloadAllForShutdown() {
    _scenes.clear();
    _persistentScene->_roots.clear();
    _active = nullptr;
    _pending.clear();
}

}  // namespace rt
