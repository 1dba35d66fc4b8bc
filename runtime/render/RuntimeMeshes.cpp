/*
 * Keeps meshes made at run time in a list owned by the current engine's service and hands out raw
 * pointers to them. A pointer stays good until Release or the end of that service.
 */
#include "runtime/render/RuntimeMeshes.h"

#include <algorithm>

namespace rt {

Mesh* RuntimeMeshes::Create(std::string name) {
    auto m = std::make_unique<Mesh>();
    m->set_name(std::move(name));
    return Adopt(std::move(m));
}

Mesh* RuntimeMeshes::Adopt(std::unique_ptr<Mesh> mesh) {
    if (!mesh) return nullptr;
    auto& self = Engine::Current().Service<RuntimeMeshes>();
    Mesh* raw = mesh.get();
    self._meshes.push_back(std::move(mesh));
    return raw;
}

bool RuntimeMeshes::Release(Mesh* mesh) {
    if (!mesh || !Engine::HasCurrent()) return false;
    auto& list = Engine::Current().Service<RuntimeMeshes>()._meshes;
    // The pointer is only compared, not followed, so an unknown mesh just gives false.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& m) { return m.get() == mesh; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

size_t RuntimeMeshes::Count() {
    if (!Engine::HasCurrent()) return 0;
    return Engine::Current().Service<RuntimeMeshes>()._meshes.size();
}

}  // namespace rt
