/*
 * Fills empty mesh colliders from the first mesh found. An unreadable mesh ends the search with a
 * warning; later candidates are not tried.
 */
#include "runtime/geometry/MeshColliderSource.h"

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/geometry/PhysicsMeshFrom.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/SkinnedMeshRenderer.h"

namespace rt {

void MeshColliderSource::Awake() {
    const Mesh* source = mesh.get();
    if (!source)
        if (auto* filter = GetComponent<MeshFilter>()) source = filter->sharedMesh();
    if (!source)
        if (auto* skinned = GetComponent<SkinnedMeshRenderer>()) source = skinned->sharedMesh();
    if (!source || !source->isReadable()) {
        Log::Warning("MeshColliderSource on {}: no readable mesh for its colliders", gameObject()->name());
        return;
    }
    std::shared_ptr<const PhysicsMesh> shape;
    for (MeshCollider* c : gameObject()->GetComponents<MeshCollider>()) {
        if (c->sharedMesh()) continue;
        // Built only once a collider turns out to need it, then shared by the remaining empty
        // ones; colliders that already have triangles keep theirs.
        if (!shape) shape = PhysicsMeshFrom(*source);
        c->set_sharedMesh(shape);
    }
}

RT_REGISTER_COMPONENT(MeshColliderSource);

}  // namespace rt
