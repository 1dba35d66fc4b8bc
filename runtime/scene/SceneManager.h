#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Engine.h"
#include "runtime/core/Signal.h"
#include "runtime/scene/Scene.h"

namespace rt {

// The scenes of one engine. Loads and unloads finish at the end of a later frame, where their
// notifications are sent: for a single load, every replaced scene's unload first, then the active
// scene change, then the load.
class SceneManagerState {
public:
    SceneManagerState();
    ~SceneManagerState();

    void RegisterBuiltIn(int buildIndex, std::string name, SceneBuilder builder);
    void ClearBuiltIns();
    void SetProvider(SceneProvider provider) { _provider = std::move(provider); }
    // Told the name of each scene asked by name, when it is asked: it may read the scene's
    // assets ahead of the frame that builds it.
    void SetPrefetcher(std::function<void(const std::string&)> prefetcher) { _prefetcher = std::move(prefetcher); }
    int BuiltInCount() const { return static_cast<int>(_builtIns.size()); }

    std::shared_ptr<AsyncOperation> LoadAsync(int buildIndex, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name, LoadSceneMode mode);
    // Loads now, without waiting for a frame (the app's first scene).
    bool LoadNow(int buildIndex, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> UnloadAsync(Scene* scene);
    std::shared_ptr<AsyncOperation> UnloadAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> UnloadAsync(const std::string& name);

    Scene* GetActiveScene() const { return _active; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(const std::string& name) const;
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    Scene* GetSceneAt(int i) const;
    int sceneCount() const { return static_cast<int>(_scenes.size()); }
    Scene* PersistentScene() { return _persistentScene.get(); }
    // The scene objects are made in while a builder runs, else the active one.
    Scene* TargetScene() const { return _building ? _building : _active; }
    // The scene that holds objects made before any scene was loaded.
    Scene* EnsureUntitledScene();

    Signal<Scene&, LoadSceneMode> sceneLoaded;
    Signal<Scene&> sceneUnloaded;
    Signal<Scene&, Scene&> activeSceneChanged;

    // Runs at the end of each frame: finishes what was asked in earlier frames.
    void ProcessPending();
    // Destroys every scene (engine shutdown), without notifications.
    void UnloadAllForShutdown();

private:
    struct BuiltIn {
        std::string name;
        SceneBuilder builder;
    };
    struct Pending {
        bool unload = false;
        int buildIndex = -1;
        std::string name;
        Scene* target = nullptr;  // unload
        LoadSceneMode mode = LoadSceneMode::Single;
        int64_t requestedFrame = 0;
        std::shared_ptr<AsyncOperation> op;
    };

    bool Resolve(const Pending& p, std::string& name, int& index, SceneBuilder& builder, bool& archive) const;
    bool DoLoad(const Pending& p);
    void DoUnload(Scene* scene, bool notify);
    Scene* NewScene(const std::string& name, int buildIndex, bool archive);

    std::map<int, BuiltIn> _builtIns;
    SceneProvider _provider;
    std::function<void(const std::string&)> _prefetcher;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistentScene;
    std::unique_ptr<Scene> _emptyScene;
    Scene* _active = nullptr;
    Scene* _building = nullptr;
    std::vector<Pending> _pending;
    int _nextHandle = 1;
};

// The current engine's scenes, as the game calls them.
class SceneManager {
public:
    static SceneManagerState& State() { return Engine::Current().Scenes(); }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single) {
        return State().LoadAsync(buildIndex, mode);
    }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single) {
        return State().LoadAsync(name, mode);
    }
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex) { return State().UnloadAsync(buildIndex); }
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name) { return State().UnloadAsync(name); }
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* s) { return State().UnloadAsync(s); }
    static Scene* GetActiveScene() { return State().GetActiveScene(); }
    static bool SetActiveScene(Scene* s) { return State().SetActiveScene(s); }
    static Scene* GetSceneByName(const std::string& n) { return State().GetSceneByName(n); }
    static Scene* GetSceneAt(int i) { return State().GetSceneAt(i); }
    static int sceneCount() { return State().sceneCount(); }
};

}  // namespace rt
