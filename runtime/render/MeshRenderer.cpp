/*
 * Both the drawn mesh and its bounds are looked up through the object's MeshFilter on each call,
 * so a swapped mesh shows at once.
 */
#include "runtime/render/MeshRenderer.h"

#include "runtime/core/GameObject.h"
#include "runtime/render/MeshFilter.h"

namespace rt {

Mesh* MeshFilter::mesh() {
    Mesh* shared = sharedMesh();
    // Already the private copy, so earlier edits are kept. Assigning another shared mesh makes the
    // next call replace that copy.
    if (_own && shared == _own.get()) return shared;
    _own = shared ? std::make_unique<Mesh>(*shared) : std::make_unique<Mesh>();
    if (shared) _own->set_name(shared->name() + " Instance");
    sharedMeshRef = _own.get();
    return _own.get();
}

const Mesh* MeshRenderer::DrawnMesh() {
    auto* f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh() : nullptr;
}

Bounds MeshRenderer::localBounds() const {
    auto* f = GetComponent<MeshFilter>();
    const Mesh* m = f ? f->sharedMesh() : nullptr;
    return m ? m->bounds() : Bounds();
}

RT_REGISTER_COMPONENT(MeshFilter);
RT_REGISTER_COMPONENT(MeshRenderer);

}  // namespace rt
