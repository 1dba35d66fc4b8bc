/*
 * Runs the object world: it creates, activates, copies and destroys game objects and drives each
 * frame in a set order of starts, updates, routines and phase hooks. Live behaviours sit in one
 * array; Behaviour::OnLiveChanged appends to it and leaves holes on removal, so it can change
 * while CallUpdates walks it. Destruction has two stages: Destroy marks and queues, then
 * ProcessDestroys runs the callbacks and frees. Activation can be held back by a depth count,
 * which Instantiate uses so that Awake sees a finished copy.
 */
#include "runtime/core/Engine.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Log.h"
#include "runtime/core/RoutineRecord.h"
#include "runtime/core/Time.h"
#include "runtime/scene/SceneManager.h"

namespace rt {
namespace {

Engine* g_current = nullptr;

struct ModuleEntry {
    const char* name;
    ModuleInstaller installer;
};
std::vector<ModuleEntry>& Modules() {
    static std::vector<ModuleEntry> m;
    return m;
}

// Runs a game callback; a throw is logged, never allowed to stop the frame.
template <typename F>
void Guarded(const char* what, const Object* who, F&& f) {
    // Only exceptions derived from std::exception are handled here. A null `who` is logged as "?".
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{} of {} failed: {}", what, who ? who->name() : std::string("?"), e.what());
    }
}

}  // namespace

// A component goes live (OnEnable) or stops being live (OnDisable), with the engine's bookkeeping.
void Engine::SetLive(Component* c, bool live) {
    // The flag changes before the hooks run, so isActiveAndEnabled is already right inside them.
    // The bookkeeping comes next: a behaviour's routines have been stopped by the time its
    // OnDisable runs.
    c->_live = live;
    c->OnLiveChanged(live);
    if (live)
        Guarded("OnEnable", c, [&] { c->OnEnable(); });
    else
        Guarded("OnDisable", c, [&] { c->OnDisable(); });
}

void Engine::Awaken(Component* c) {
    // Set before the call, so an activation triggered from inside Awake does not run Awake a
    // second time.
    c->_awoken = true;
    Guarded("Awake", c, [&] { c->Awake(); });
}

void Engine::RunDestroyCallbacks(Component* c) {
    if (c->_live) SetLive(c, false);
    // A component that never awoke gets no OnDestroy. _destroyCalled matters when a component and
    // its object are queued in the same batch, since this then runs twice for the component.
    if (c->_awoken && !c->_destroyCalled) {
        c->_destroyCalled = true;
        Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
    }
}

bool RegisterEngineModule(const char* name, ModuleInstaller installer) {
    Modules().push_back({name, std::move(installer)});
    return true;
}

Engine::Engine() {
    _previous = g_current;  // nested engines (a test inside a test) hand back on destruction
    g_current = this;
    TimeStateRef() = TimeState{};
    _scenes = std::make_unique<SceneManagerState>();
    // Installers run last, in registration order, when this engine is already current and its
    // scene state exists.
    for (auto& m : Modules()) m.installer(*this);
}

Engine::~Engine() {
    Engine* self = g_current;
    g_current = this;  // our objects' OnDestroy may reach for the engine
    Shutdown();
    // Destroying an engine that is not the current one leaves the current one in place; otherwise
    // the engine that was current before it takes over.
    g_current = (self == this) ? _previous : self;
}

// Ends the process when no engine exists, so code that may run without one has to ask HasCurrent
// first.
Engine& Engine::Current() {
    if (!g_current) {
        Log::Error("Engine: no engine is running");
        std::terminate();
    }
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

SceneManagerState& Engine::Scenes() { return *_scenes; }

int Engine::AddHook(Phase phase, std::function<void()> fn, int order) {
    auto& list = _hooks[phase];
    int id = _nextHook++;
    list.push_back({id, order, std::move(fn)});
    // The stable sort keeps hooks of equal order as they were added: orders 5, 0, 5 run second,
    // first, third. Ids are unique across phases, which lets RemoveHook work from the id alone.
    std::stable_sort(list.begin(), list.end(), [](const Hook& a, const Hook& b) { return a.order < b.order; });
    return id;
}

void Engine::RemoveHook(int id) {
    for (auto& [p, list] : _hooks)
        list.erase(std::remove_if(list.begin(), list.end(), [id](const Hook& h) { return h.id == id; }), list.end());
}

void Engine::RunHooks(Phase p) {
    auto it = _hooks.find(p);
    if (it == _hooks.end()) return;
    // Because of the copy, a hook removed by an earlier one still runs this time, and one added
    // now waits for the phase's next run.
    auto hooks = it->second;  // a hook may add or remove hooks
    for (auto& h : hooks) h.fn();
}

// ---------------------------------------------------------------- frame

void Engine::Frame(double dt) {
    auto& t = TimeStateRef();
    t.frameCount++;
    t.unscaledDeltaTime = static_cast<float>(dt);
    t.unscaledTime += dt;
    // The cap applies to game time only. With dt 2, a maximum of 0.1 and a timeScale of 0.5, game
    // time moves by 0.05 while unscaledTime moves by 2.
    double scaled = std::min(dt, static_cast<double>(t.maximumDeltaTime)) * t.timeScale;
    t.deltaTime = static_cast<float>(scaled);
    t.time += scaled;

    RunHooks(Phase::Input);

    t.accumulator += scaled;
    const double step = t.fixedDeltaTime;
    // Runs as many whole steps as have built up: with 0.05 stored and a step of 0.02, two steps
    // run and 0.01 is carried over. The 1e-9 lets a sum that rounding left just short count as a
    // full step. The step must be positive, or the loop would not end.
    while (t.accumulator + 1e-9 >= step) {
        t.accumulator -= step;
        t.fixedTime += step;
        RunFixedStep();
    }

    RunHooks(Phase::PreUpdate);
    // Catches behaviours that went live in the input phase or the fixed steps, so Start comes
    // before their first Update. One that goes live during the updates below starts in the next
    // frame.
    FlushStarts();
    CallUpdates(1);
    RunRoutines(WaitKind::Frames);
    RunHooks(Phase::Tweens);
    RunHooks(Phase::Animators);
    RunHooks(Phase::PreLateUpdate);
    CallUpdates(2);
    RunHooks(Phase::Render);
    RunHooks(Phase::Audio);
    RunRoutines(WaitKind::EndOfFrame);
    RunHooks(Phase::EndOfFrame);

    // Due times are in game time, so a delay stretches with a small timeScale and stands still at
    // 0. After an erase the next entry has moved into slot i, so i is not advanced.
    for (size_t i = 0; i < _delayedDestroys.size();) {
        if (t.time + 1e-9 >= _delayedDestroys[i].at) {
            Object* o = _delayedDestroys[i].obj;
            _delayedDestroys.erase(_delayedDestroys.begin() + static_cast<long>(i));
            Destroy(o);
        } else {
            ++i;
        }
    }
    // Objects passed to Destroy during the frame stay in memory until here, unless
    // DestroyImmediate empties the queue sooner.
    ProcessDestroys();
    _scenes->ProcessPending();
    PruneRoutines();
}

void Engine::RunFixedStep() {
    auto& t = TimeStateRef();
    t.inFixedStep = true;
    // Repeated in every step, so a behaviour that went live in the previous step gets its Start
    // before its first FixedUpdate.
    FlushStarts();
    CallUpdates(0);
    RunHooks(Phase::Physics);
    RunHooks(Phase::PhysicsCallbacks);
    RunHooks(Phase::Particles);
    RunRoutines(WaitKind::FixedStep);
    t.inFixedStep = false;
}

void Engine::FlushStarts() {
    // A Start may make further behaviours live; they land in the emptied _pendingStart and are
    // started by the next turn of this loop, within the same flush.
    while (!_pendingStart.empty()) {
        auto list = std::move(_pendingStart);
        _pendingStart.clear();
        for (auto& ref : list) {
            Behaviour* b = ref.get();
            if (!b || !b->_startQueued) continue;
            b->_startQueued = false;
            // One disabled before its first frame starts when it is enabled again.
            if (!b->_live || b->_started) continue;
            // Set before the call, so a behaviour that switches itself off and on inside Start is
            // not queued again.
            b->_started = true;
            Guarded("Start", b, [&] { b->Start(); });
        }
    }
}

void Engine::CallUpdates(int which) {
    // The count is taken once: behaviours going live during the pass are appended and wait for the
    // next pass. Holes are closed only after the loop, so the index stays valid throughout.
    const size_t n = _behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = _behaviours[i];
        // `which` is the bit number in _noUpdate. Once the default Update has run, the mask is 2,
        // and 2 >> 1 & 1 is 1, so this behaviour is skipped from then on.
        if (!b || !b->_started || !b->_live || (b->_noUpdate >> which & 1u) || b->IsDestroyed()) continue;
        switch (which) {
            case 0: Guarded("FixedUpdate", b, [&] { b->FixedUpdate(); }); break;
            case 1: Guarded("Update", b, [&] { b->Update(); }); break;
            default: Guarded("LateUpdate", b, [&] { b->LateUpdate(); }); break;
        }
    }
    CompactBehaviours();
}

// Closes the holes without changing the order: [A, null, C] becomes [A, C], and C's _updateIndex
// goes from 2 to 1. The index has to follow, because OnLiveChanged uses it to find the slot to
// clear.
void Engine::CompactBehaviours() {
    if (!_behavioursHaveHoles) return;
    size_t w = 0;
    for (size_t r = 0; r < _behaviours.size(); ++r) {
        if (Behaviour* b = _behaviours[r]) {
            b->_updateIndex = static_cast<int>(w);
            _behaviours[w++] = b;
        }
    }
    _behaviours.resize(w);
    _behavioursHaveHoles = false;
}

// ---------------------------------------------------------------- lifecycle

void Engine::OnComponentAttached(Component* c) {
    if (dynamic_cast<Behaviour*>(c)) ++_behaviourSetVersion;
    GameObject* go = c->gameObject();
    // While activation is deferred only the object is noted; ActivateTree later reaches this
    // component through it.
    if (_deferDepth > 0) {
        _deferred.push_back(go);
        return;
    }
    if (!go->activeInHierarchy()) return;
    if (!c->_awoken) {
        Awaken(c);
    }
    // Checked afresh, since Awake may have disabled or destroyed the component or deactivated its
    // object.
    if (c->_enabled && !c->_live && !c->IsDestroyed() && go->activeInHierarchy()) {
        SetLive(c, true);
    }
}

// Goes from parent to children, and gives each component its Awake and OnEnable before the next
// one's turn. Components already awake and live are passed over, so a repeated call is harmless.
void Engine::ActivateTree(GameObject* go) {
    if (_deferDepth > 0) {
        _deferred.push_back(go);
        return;
    }
    if (go->IsDestroyed() || !go->activeInHierarchy()) return;
    Ref<GameObject> self(go);
    // Walks by index and reads the size each time, because a callback may add components and make
    // the vector reallocate.
    for (size_t i = 0; i < go->_components.size(); ++i) {
        Component* c = go->_components[i].get();
        if (c->IsDestroyed()) continue;
        if (!c->_awoken) {
            Awaken(c);
        }
        if (!self || !go->activeInHierarchy()) return;  // Awake may deactivate or destroy
        if (c->_enabled && !c->_live && !c->IsDestroyed()) {
            SetLive(c, true);
        }
        if (!self || !go->activeInHierarchy()) return;
    }
    // Copied, since callbacks in a child may change this object's child list during the walk.
    auto children = go->_transform->_children;
    for (Transform* child : children) {
        Ref<Transform> ch(child);
        if (ch && self) ActivateTree(child->gameObject());
    }
}

// Takes effect at once even inside a deferral. Components that are not live get no second
// OnDisable.
void Engine::DeactivateTree(GameObject* go) {
    for (size_t i = 0; i < go->_components.size(); ++i) {
        Component* c = go->_components[i].get();
        if (!c->_live) continue;
        SetLive(c, false);
    }
    auto children = go->_transform->_children;
    for (Transform* child : children) DeactivateTree(child->gameObject());
}

void Engine::SetComponentEnabled(Component* c, bool enabled) {
    if (c->_enabled == enabled) return;
    c->_enabled = enabled;
    // Before Awake only the flag is stored; ActivateTree and OnComponentAttached read it when the
    // object becomes active.
    if (!c->_awoken || c->IsDestroyed()) return;
    if (enabled) {
        if (!c->_live && c->gameObject()->activeInHierarchy()) {
            SetLive(c, true);
        }
    } else if (c->_live) {
        SetLive(c, false);
    }
}

void Engine::BeginDeferredActivation() { ++_deferDepth; }

void Engine::EndDeferredActivation() {
    if (_deferDepth == 0) return;
    // Only the outermost scope activates; an inner one just lowers the count.
    if (--_deferDepth > 0) return;
    // Moved out first, because a callback may open a deferral of its own and fill _deferred again.
    // An object can be listed more than once, which ActivateTree tolerates.
    auto list = std::move(_deferred);
    _deferred.clear();
    for (auto& ref : list)
        if (GameObject* go = ref.get()) ActivateTree(go);
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name, Scene* scene, bool detached) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->set_name(std::move(name));
    // Remembers the slot the object is about to take, so FreeTree can remove it without a search.
    go->_storeIndex = _objects.size();
    _objects.push_back(std::move(owned));

    auto t = std::make_unique<Transform>();
    // The transform is wired up by hand as the first component. It counts as awake from the start,
    // so activation only makes it live. FreeTree relies on its place at the front to free it last.
    go->_transform = t.get();
    t->_gameObject = go;
    t->_type = &TypeOf<Transform>();
    t->_awoken = true;
    t->set_name(go->name());
    go->_components.push_back(std::move(t));

    // A detached object has no scene and no deferred activation, and the searches by name and tag
    // pass it by.
    if (!detached) {
        if (!scene) scene = _scenes->TargetScene();
        // Objects made before any scene was loaded go to an untitled scene, as on any engine.
        if (!scene) scene = _scenes->EnsureUntitledScene();
        go->_scene = scene;
        if (scene) scene->_roots.push_back(go);
        if (_deferDepth > 0) _deferred.push_back(go);
    }
    return go;
}

// Marks the whole subtree at once and stops its routines, so none of them resumes before the
// objects are freed. A later Destroy of a marked child then does nothing.
void Engine::MarkTreeDestroyed(GameObject* go) {
    if (go->IsDestroyed()) return;
    go->MarkDestroyed();
    for (auto& c : go->_components) {
        c->MarkDestroyed();
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) StopRoutinesOf(b);
    }
    for (Transform* child : go->_transform->_children) MarkTreeDestroyed(child->gameObject());
}

void Engine::Destroy(Object* obj, float delaySeconds) {
    if (!obj || obj->IsDestroyed()) return;
    // Until the delay is over the object is not marked and goes on working as usual.
    if (delaySeconds > 0) {
        _delayedDestroys.push_back({obj, TimeStateRef().time + delaySeconds});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        MarkTreeDestroyed(go);
        _destroyQueue.push_back(go);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroy: the transform of {} cannot be removed; destroy the object instead", c->name());
            return;
        }
        c->MarkDestroyed();
        if (auto* b = dynamic_cast<Behaviour*>(c)) StopRoutinesOf(b);
        _destroyQueue.push_back(c);
        return;
    }
    obj->MarkDestroyed();  // assets: their owner frees them
}

// Empties the whole queue, so objects destroyed earlier in the frame are freed here as well.
void Engine::DestroyImmediate(Object* obj) {
    Destroy(obj);
    ProcessDestroys();
}

void Engine::RunDestroyCallbacks(GameObject* go) {
    for (size_t i = 0; i < go->_components.size(); ++i) RunDestroyCallbacks(go->_components[i].get());
    auto children = go->_transform->_children;
    for (Transform* child : children) RunDestroyCallbacks(child->gameObject());
}

// Needed for the root of a destroyed tree only; its descendants go with it in FreeTree. An object
// with a parent is not in the scene's root list, hence the two cases.
void Engine::DetachFromParentAndScene(GameObject* go) {
    Transform* t = go->_transform;
    if (t->_parent) {
        auto& siblings = t->_parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        t->_parent = nullptr;
    } else if (go->_scene) {
        auto& roots = go->_scene->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
}

void Engine::FreeTree(GameObject* go) {
    auto children = go->_transform->_children;
    for (Transform* child : children) FreeTree(child->gameObject());
    size_t idx = go->_storeIndex;
    if (idx < _objects.size() && _objects[idx].get() == go) {
        std::unique_ptr<GameObject> owned = std::move(_objects[idx]);
        // The last object fills the gap: with five objects, freeing slot 1 moves the one from slot
        // 4 there and sets its _storeIndex to 1. The store's order is therefore not the order of
        // creation. The store is consistent again before the components below are destroyed.
        if (idx != _objects.size() - 1) {
            _objects[idx] = std::move(_objects.back());
            _objects[idx]->_storeIndex = idx;
        }
        _objects.pop_back();
        // Components go in reverse order so the transform is last.
        while (!owned->_components.empty()) owned->_components.pop_back();
    }
}

void Engine::ProcessDestroys() {
    // Loops because OnDisable or OnDestroy may destroy more objects, which then form the next
    // batch. Callbacks run for the complete batch before the first object of it is freed.
    while (!_destroyQueue.empty()) {
        std::vector<RefBase> queue;
        // Held as references, because freeing a parent also frees a child queued beside it; the
        // child's entry then reads as null and is skipped.
        for (Object* o : _destroyQueue) queue.emplace_back(o);
        _destroyQueue.clear();

        for (auto& r : queue) {
            Object* o = r.object_even_if_destroyed();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                RunDestroyCallbacks(go);
            } else {
                RunDestroyCallbacks(static_cast<Component*>(o));
            }
        }
        // Components first: their object may be freed in the same batch.
        for (auto& r : queue) {
            Object* o = r.object_even_if_destroyed();
            if (!o || dynamic_cast<GameObject*>(o)) continue;
            auto* c = static_cast<Component*>(o);
            auto& list = c->_gameObject->_components;
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].get() == c) {
                    // Ownership moves to a local, so the component has left its object's list
                    // before its destructor runs.
                    auto owned = std::move(list[i]);
                    list.erase(list.begin() + static_cast<long>(i));
                    break;
                }
        }
        for (auto& r : queue) {
            Object* o = r.object_even_if_destroyed();
            auto* go = dynamic_cast<GameObject*>(o);
            if (!go) continue;
            DetachFromParentAndScene(go);
            FreeTree(go);
        }
    }
}

namespace {

// Points references inside a copied tree at the copies.
class RefRemapper : public FieldVisitor {
public:
    explicit RefRemapper(const std::unordered_map<const Object*, Object*>& map) : _map(map) {}
    void VisitRef(const char*, RefBase& ref, const std::type_info&) override {
        if (Object* o = ref.object()) {
            // An object outside the copied tree is not in the map, and the reference to it stays
            // as it was.
            auto it = _map.find(o);
            if (it != _map.end()) ref.assign(it->second);
        }
    }
    void VisitList(const char*, ListAccess& list) override {
        for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    }

private:
    const std::unordered_map<const Object*, Object*>& _map;
};

}  // namespace

GameObject* Engine::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original || original->IsDestroyed()) {
        Log::Error("Instantiate: the original is missing or destroyed");
        return nullptr;
    }
    // Holds back Awake and OnEnable until the end of this function, after references, pose and
    // parent are set.
    DeferredActivationScope deferred(*this);
    std::unordered_map<const Object*, Object*> map;
    std::vector<Component*> made;

    std::function<GameObject*(const GameObject*)> clone = [&](const GameObject* src) -> GameObject* {
        GameObject* go = CreateObject(src->name(), nullptr, false);
        go->_tag = src->_tag;
        go->_layer = src->_layer;
        go->_activeSelf = src->_activeSelf;
        Transform* t = go->_transform;
        t->_localPosition = src->_transform->_localPosition;
        t->_localRotation = src->_transform->_localRotation;
        t->_localScale = src->_transform->_localScale;
        t->MarkDirty();
        // Records the pair original to copy. References are remapped only after the full tree is
        // cloned, since a field may point to an object that is cloned later.
        map[src] = go;
        map[src->_transform] = t;
        for (auto& sc : src->_components) {
            if (sc.get() == src->_transform || sc->IsDestroyed()) continue;
            const ComponentType& type = sc->type();
            if (!type.create) {
                Log::Warning("Instantiate: {} on {} cannot be copied", type.name, src->name());
                continue;
            }
            auto c = type.create();
            // Copies only the fields listed in the type; other members keep what the constructor
            // gave them.
            for (auto& f : type.fields) f.copy(c.get(), sc.get());
            c->_enabled = sc->_enabled;
            Component* raw = go->Attach(std::move(c), type);
            map[sc.get()] = raw;
            made.push_back(raw);
        }
        for (Transform* child : src->_transform->_children) {
            if (child->gameObject()->IsDestroyed()) continue;
            GameObject* cc = clone(child->gameObject());
            // Passes false so that the child keeps the local position, rotation and scale copied
            // from its source.
            cc->_transform->SetParent(t, false);
        }
        return go;
    };

    GameObject* root = clone(original);
    root->set_name(original->name() + "(Clone)");
    RefRemapper remap(map);
    for (Component* c : made) c->type().VisitFields(c, remap);

    Transform* rt = root->_transform;
    if (!parent) {
        // The original may sit under a parent that the copy lacks, so the world pose is taken
        // over. A template without a scene keeps its copied local values.
        if (original->scene()) rt->SetPositionAndRotation(original->_transform->position(), original->_transform->rotation());
    } else if (worldPositionStays) {
        // The world pose is set while the copy has no parent; attaching it with true then
        // preserves that pose.
        rt->SetPositionAndRotation(original->_transform->position(), original->_transform->rotation());
        rt->SetParent(parent, true);
    } else {
        rt->SetParent(parent, false);
    }
    return root;
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return Engine::Current().Instantiate(original, parent, worldPositionStays);
}

GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation, Transform* parent) {
    auto& e = Engine::Current();
    // Raises the depth to 1, so the inner Instantiate goes to 2 and back without activating. Awake
    // therefore sees the position given here.
    Engine::DeferredActivationScope deferred(e);
    GameObject* go = e.Instantiate(original, parent, false);
    if (go) go->transform()->SetPositionAndRotation(position, rotation);
    return go;
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go || go->IsDestroyed()) return;
    Transform* root = go->_transform->root();
    if (root != go->_transform)
        Log::Warning("DontDestroyOnLoad: {} is not a root; its root {} is kept instead", go->name(), root->name());
    GameObject* r = root->gameObject();
    Scene* target = _scenes->PersistentScene();
    // Leaving early also avoids a second entry in the persistent scene's root list.
    if (r->_scene == target) return;
    // Read before the scene changes, so that a tree which becomes active through the move can be
    // told apart and activated below.
    bool wasActive = r->activeInHierarchy();
    if (r->_scene) {
        auto& roots = r->_scene->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), r), roots.end());
    }
    std::function<void(GameObject*)> setScene = [&](GameObject* g) {
        g->_scene = target;
        for (Transform* c : g->_transform->_children) setScene(c->gameObject());
    };
    setScene(r);
    target->_roots.push_back(r);
    if (!wasActive && r->activeInHierarchy()) ActivateTree(r);
}

// Finds active objects that belong to a scene. With several matches the first in the store wins,
// and that order changes when objects are freed.
GameObject* FindGameObject(std::string_view name) {
    for (auto& go : Engine::Current().Objects())
        if (!go->IsDestroyed() && go->scene() && go->activeInHierarchy() && go->name() == name) return go.get();
    return nullptr;
}

GameObject* FindWithTag(std::string_view tag) {
    for (auto& go : Engine::Current().Objects())
        if (!go->IsDestroyed() && go->scene() && go->activeInHierarchy() && go->CompareTag(tag)) return go.get();
    return nullptr;
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& go : Engine::Current().Objects())
        if (!go->IsDestroyed() && go->scene() && go->activeInHierarchy() && go->CompareTag(tag)) out.push_back(go.get());
    return out;
}

// ---------------------------------------------------------------- messages

void Engine::SendApplicationPause(bool paused) {
    // A copy, because a callback may make behaviours live and grow the array. Those added during
    // the pass are not told.
    auto list = _behaviours;
    for (Behaviour* b : list)
        if (b && b->_live && !b->IsDestroyed()) Guarded("OnApplicationPause", b, [&] { BehaviourMessages::ApplicationPause(b, paused); });
}

void Engine::SendApplicationQuit() {
    auto list = _behaviours;
    for (Behaviour* b : list)
        if (b && b->_live && !b->IsDestroyed()) Guarded("OnApplicationQuit", b, [&] { BehaviourMessages::ApplicationQuit(b); });
}

void Engine::Shutdown() {
    if (_shutdown) return;
    _shutdown = true;
    _delayedDestroys.clear();
    // Every object goes, scene objects and templates alike, with their OnDisable/OnDestroy.
    for (int pass = 0; pass < 4 && !_objects.empty(); ++pass) {
        // OnDestroy may create new objects, so the roots are gathered again in each pass. The
        // limit of four keeps a callback that goes on creating objects from holding up the
        // shutdown.
        std::vector<GameObject*> roots;
        for (auto& go : _objects)
            if (!go->_transform->_parent) roots.push_back(go.get());
        for (GameObject* r : roots) {
            MarkTreeDestroyed(r);
            _destroyQueue.push_back(r);
        }
        ProcessDestroys();
    }
    _scenes->UnloadAllForShutdown();
    for (auto& r : _routines)
        if (r->h) {
            // Frees the frame of a routine that is still suspended; the handle is cleared so that
            // it cannot be destroyed twice.
            r->h.destroy();
            r->h = {};
        }
    _routines.clear();
    _routineById.clear();
    while (!_serviceOrder.empty()) _serviceOrder.pop_back();
    // Services and hooks are dropped after the objects, so the OnDisable and OnDestroy calls above
    // still find them in place.
    _services.clear();
    _hooks.clear();
}

// ---------------------------------------------------------------- behaviour registration

void Behaviour::OnLiveChanged(bool live) {
    Engine& e = Engine::Current();
    if (live) {
        // A behaviour that goes live again gets a new slot at the end, and so updates after those
        // already live.
        _updateIndex = static_cast<int>(e._behaviours.size());
        e._behaviours.push_back(this);
        // _startQueued keeps a behaviour that is switched off and on before its first frame from
        // being queued twice.
        if (!_started && !_startQueued) {
            _startQueued = true;
            e._pendingStart.emplace_back(this);
        }
    } else {
        if (_updateIndex >= 0 && static_cast<size_t>(_updateIndex) < e._behaviours.size() &&
            e._behaviours[static_cast<size_t>(_updateIndex)] == this) {
            // Cleared instead of erased, because CallUpdates may be walking the array at this
            // moment; CompactBehaviours closes the gap later.
            e._behaviours[static_cast<size_t>(_updateIndex)] = nullptr;
            e._behavioursHaveHoles = true;
        }
        _updateIndex = -1;
        StopAllRoutines();
    }
}

Behaviour::~Behaviour() {
    if (!Engine::HasCurrent()) return;
    Engine& e = Engine::Current();
    ++e._behaviourSetVersion;
    // Covers a behaviour deleted while it still holds a slot; the pointer left there would dangle.
    if (_updateIndex >= 0 && static_cast<size_t>(_updateIndex) < e._behaviours.size() &&
        e._behaviours[static_cast<size_t>(_updateIndex)] == this) {
        e._behaviours[static_cast<size_t>(_updateIndex)] = nullptr;
        e._behavioursHaveHoles = true;
    }
    if (!_routines.empty()) e.StopRoutinesOf(this);
}

}  // namespace rt
