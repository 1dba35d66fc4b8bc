/*
 * Owns meshes made at run time and frees those nobody refers to any more. Adopt stores each mesh
 * with its birth frame; a scene unload marks a sweep as due, and the end-of-frame hook then runs
 * ReleaseUnused, which walks the serialized fields of all components to find meshes still in use.
 */
#include "runtime/render/RuntimeMeshes.h"

#include <algorithm>
#include <unordered_set>

#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Time.h"
#include "runtime/scene/SceneManager.h"

namespace rt {

namespace {

// Collects every object a serialized field refers to.
class RefCollector : public FieldVisitor {
public:
    std::unordered_set<const Object*> seen;
    void VisitRef(const char*, RefBase& ref, const std::type_info&) override {
        // Counts destroyed objects too; the pointers are only compared, not followed.
        if (const Object* o = ref.object_even_if_destroyed()) seen.insert(o);
    }
    void VisitList(const char*, ListAccess& list) override {
        for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    }
};

}  // namespace

RuntimeMeshes::RuntimeMeshes() {
    Engine& e = Engine::Current();
    // Unloads free the objects at the end of their frame; the sweep runs after that.
    _unloadedSub = e.Scenes().sceneUnloaded.Add([this](Scene&) { _sweepDue = true; });
    _hook = e.AddHook(Phase::EndOfFrame, [this] {
        if (!_sweepDue) return;
        _sweepDue = false;
        ReleaseUnused();
    });
}

RuntimeMeshes::~RuntimeMeshes() {
    // With no engine left there is nothing to unhook from.
    if (!Engine::HasCurrent()) return;
    Engine& e = Engine::Current();
    e.Scenes().sceneUnloaded.Remove(_unloadedSub);
    e.RemoveHook(_hook);
}

Mesh* RuntimeMeshes::Create(std::string name) {
    auto m = std::make_unique<Mesh>();
    m->set_name(std::move(name));
    return Adopt(std::move(m));
}

// Takes ownership; the returned pointer is good until Release or a sweep frees the mesh.
Mesh* RuntimeMeshes::Adopt(std::unique_ptr<Mesh> mesh) {
    if (!mesh) return nullptr;
    auto& self = Engine::Current().Service<RuntimeMeshes>();
    Mesh* raw = mesh.get();
    self._meshes.push_back({std::move(mesh), Time::frameCount()});
    return raw;
}

bool RuntimeMeshes::Release(Mesh* mesh) {
    if (!mesh || !Engine::HasCurrent()) return false;
    auto& list = Engine::Current().Service<RuntimeMeshes>()._meshes;
    auto it = std::find_if(list.begin(), list.end(), [&](const Entry& m) { return m.mesh.get() == mesh; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

size_t RuntimeMeshes::Count() {
    if (!Engine::HasCurrent()) return 0;
    return Engine::Current().Service<RuntimeMeshes>()._meshes.size();
}

// References held outside serialized fields do not keep a mesh alive.
size_t RuntimeMeshes::ReleaseUnused() {
    if (!Engine::HasCurrent()) return 0;
    Engine& e = Engine::Current();
    auto& list = e.Service<RuntimeMeshes>()._meshes;
    if (list.empty()) return 0;
    RefCollector refs;
    for (const auto& go : e.Objects())
        for (Component* c : go->GetComponents<Component>()) c->type().VisitFields(c, refs);
    // Spares new meshes that may not be assigned yet: in frame 10, those from frames 9 and 10 stay
    // whatever refers to them.
    const int64_t recent = Time::frameCount() - 1;
    const size_t before = list.size();
    std::erase_if(list, [&](const Entry& m) { return m.frame < recent && !refs.seen.count(m.mesh.get()); });
    return before - list.size();
}

}  // namespace rt
