#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "runtime/core/GameObject.h"
#include "runtime/core/Routine.h"
#include "runtime/core/RoutineWaits.h"

namespace rt {

class Behaviour;
class Scene;
class SceneManagerState;
struct RoutineRecord;

// Where a module's per-frame work runs. The frame goes:
// Input → (per fixed step: FixedUpdate, Physics, PhysicsCallbacks, Particles, fixed routines)
// → Update → routines → Tweens → Animators → LateUpdate → Render → end-of-frame routines
// → deferred destroys → finished scene loads/unloads with their notifications.
enum class Phase { Input, Physics, PhysicsCallbacks, Particles, PreUpdate, Tweens, Animators, PreLateUpdate, Render, Audio, EndOfFrame };

// Per-engine state of a runtime module (the physics world, the mixer...). Destroyed after the
// engine's objects, in reverse order of creation.
class EngineService {
public:
    virtual ~EngineService() = default;
};

// The world: every game object, the update lists, routines, scenes, and the frame loop.
// One engine is current at a time; tests make a fresh one per test.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Runs one frame of `dt` unscaled seconds.
    void Frame(double dt);

    // Module hooks; `order` sorts hooks of one phase.
    int AddHook(Phase phase, std::function<void()> fn, int order = 0);
    void RemoveHook(int id);

    template <typename T>
    T& Service() {
        auto it = _services.find(typeid(T));
        if (it != _services.end()) return *static_cast<T*>(it->second);
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        _services[typeid(T)] = raw;
        _serviceOrder.push_back(std::move(owned));
        return *raw;
    }
    template <typename T>
    T* FindService() {
        auto it = _services.find(typeid(T));
        return it == _services.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Objects.
    GameObject* CreateObject(std::string name, Scene* scene, bool detached);
    void Destroy(Object* obj, float delaySeconds = 0);
    void DestroyImmediate(Object* obj);
    GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays);
    void DontDestroyOnLoad(GameObject* go);
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }

    // Objects made while deferral is on wake up together when it ends, so that a scene or a
    // template is complete before any Awake runs. Nests.
    void BeginDeferredActivation();
    void EndDeferredActivation();
    // Ends the deferral on every way out of a scope, exceptions included.
    class DeferredActivationScope {
    public:
        explicit DeferredActivationScope(Engine& e) : _e(e) { _e.BeginDeferredActivation(); }
        ~DeferredActivationScope() { _e.EndDeferredActivation(); }
        DeferredActivationScope(const DeferredActivationScope&) = delete;
        DeferredActivationScope& operator=(const DeferredActivationScope&) = delete;

    private:
        Engine& _e;
    };

    // Bumped whenever a behaviour is attached or goes away, so that caches of "who would hear a
    // message" know when to look again.
    uint64_t behaviourSetVersion() const { return _behaviourSetVersion; }

    // Lifecycle plumbing used by GameObject and Component.
    void OnComponentAttached(Component* c);
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);
    void SetComponentEnabled(Component* c, bool enabled);

    // Routines.
    RoutineHandle StartRoutine(Behaviour* owner, Routine r);
    void StopRoutine(uint64_t id);
    bool IsRoutineRunning(uint64_t id) const;
    void StopRoutinesOf(Behaviour* owner);
    RoutineRecord* CurrentRoutine() const { return _runningRoutine; }

    // Application messages.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    SceneManagerState& Scenes();

    // Runs OnDisable/OnDestroy of what was destroyed and frees it (the end of each frame does).
    void ProcessDestroys();

    // Tears down every object (their OnDisable/OnDestroy run), then the services.
    void Shutdown();

private:
    friend struct RoutineRecord;
    friend class Routine;
    friend class Behaviour;
    friend struct Routine::ChildAwaiter;
    friend void detail::SetWait(std::coroutine_handle<Routine::promise_type>, WaitKind, double,
                                std::function<bool()>);
    struct Hook {
        int id;
        int order;
        std::function<void()> fn;
    };

    void RunHooks(Phase p);
    void RunFixedStep();
    void FlushStarts();
    void CallUpdates(int which);
    void CompactBehaviours();
    void FreeTree(GameObject* go);
    void MarkTreeDestroyed(GameObject* go);
    void RunDestroyCallbacks(GameObject* go);
    void RunDestroyCallbacks(Component* c);
    void SetLive(Component* c, bool live);
    void Awaken(Component* c);
    void DetachFromParentAndScene(GameObject* go);

    void ResumeRoutine(RoutineRecord* r);
    void FinishRoutine(RoutineRecord* r);
    void RunRoutines(WaitKind kind);
    void PruneRoutines();
    void IndexWait(RoutineRecord* r);
    void IndexWaitAgain(RoutineRecord* r, const RoutineWaits::Entry& e);

    std::map<Phase, std::vector<Hook>> _hooks;
    int _nextHook = 1;

    std::unordered_map<std::type_index, void*> _services;
    std::vector<std::unique_ptr<EngineService>> _serviceOrder;

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Behaviour*> _behaviours;  // live behaviours; null entries are compacted
    bool _behavioursHaveHoles = false;
    std::vector<Ref<Behaviour>> _pendingStart;  // a freed behaviour reads as null here

    struct PendingDestroy {
        Object* obj;
        double at;
    };
    std::vector<Object*> _destroyQueue;
    std::vector<PendingDestroy> _delayedDestroys;

    int _deferDepth = 0;
    std::vector<Ref<GameObject>> _deferred;

    std::vector<std::unique_ptr<RoutineRecord>> _routines;
    std::unordered_map<uint64_t, RoutineRecord*> _routineById;
    uint64_t _nextRoutine = 1;
    RoutineRecord* _runningRoutine = nullptr;
    int _routinePass = 0;
    RoutineWaits _waits;
    uint64_t _behaviourSetVersion = 1;
    bool _routinesEnded = false;  // some record is done and waits to be pruned
    std::vector<RoutineWaits::Entry> _dueScratch;

    std::unique_ptr<SceneManagerState> _scenes;
    bool _shutdown = false;
    Engine* _previous = nullptr;
};

// Free functions the game calls, as on any engine.
inline void Destroy(Object* obj, float delay = 0) { Engine::Current().Destroy(obj, delay); }
inline void DestroyImmediate(Object* obj) { Engine::Current().DestroyImmediate(obj); }
inline void DontDestroyOnLoad(GameObject* go) { Engine::Current().DontDestroyOnLoad(go); }
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
template <typename T>
T* Instantiate(const T* component, Transform* parent = nullptr, bool worldPositionStays = false) {
    GameObject* go = Instantiate(component->gameObject(), parent, worldPositionStays);
    return go ? go->template GetComponent<T>() : nullptr;
}

// The first live component of type T in any loaded scene (inactive objects skipped).
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    for (auto& go : Engine::Current().Objects()) {
        if (go->IsDestroyed() || !go->scene()) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* t = go->template GetComponent<T>()) return t;
    }
    return nullptr;
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto& go : Engine::Current().Objects()) {
        if (go->IsDestroyed() || !go->scene()) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (T* t : go->template GetComponents<T>()) out.push_back(t);
    }
    return out;
}
GameObject* FindGameObject(std::string_view name);
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

// Registers a function that installs a module into every new engine (hooks, services).
using ModuleInstaller = std::function<void(Engine&)>;
bool RegisterEngineModule(const char* name, ModuleInstaller installer);
#define RT_ENGINE_MODULE(name, fn) static const bool RT_CAT(_rt_module_, __LINE__) = ::rt::RegisterEngineModule(name, fn)

}  // namespace rt
