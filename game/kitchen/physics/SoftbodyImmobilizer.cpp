/*
 * Turns a soft piece into a static one when it is frozen. The skinned mesh is baked in its current
 * pose and handed to a mesh filter and a plain renderer on the same object. Its physics version
 * goes to a mesh collider, which a particle link presents to the solver. The soft-body parts are
 * destroyed along the way, each after the last step that reads it.
 */
#include "game/kitchen/physics/SoftbodyImmobilizer.h"

#include "game/kitchen/physics/SoftbodyPhaseSetter.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/geometry/PhysicsMeshFrom.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/particles/ParticleRenderer.h"
#include "runtime/particles/ParticleSkinner.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/RuntimeMeshes.h"
#include "runtime/render/SkinnedMeshRenderer.h"

namespace sushi {

void SoftbodyImmobilizer::Awake() {
    BaseImmobilizer::Awake();
    _softbody = GetComponentInChildren<rt::SoftBody>(true);
}

rt::Vec3 SoftbodyImmobilizer::CheckedPosition() const {
    const rt::SoftBody* body = _softbody.get();
    // Outside a solver the particle centre is not used, and the rest check falls back on the
    // object's own position.
    if (!body || !body->isInSolver()) return BaseImmobilizer::CheckedPosition();
    return body->GetCenter();
}

void SoftbodyImmobilizer::RemoveComponentsOnImmobilized() {
    rt::GameObject* piece = gameObject();
    auto* skinned = GetComponentInChildren<rt::SkinnedMeshRenderer>(true);
    auto* skinner = GetComponentInChildren<rt::ParticleSkinner>(true);
    rt::Mesh* shape = nullptr;
    if (skinned) {
        rt::Mesh* baked = rt::RuntimeMeshes::Create(piece->name() + " (Baked)");
        if (skinned->BakeMesh(*baked) && baked->vertexCount() > 0 && !baked->triangles().empty()) {
            shape = baked;
        } else {
            // A bake that made nothing would leave an invisible piece with no collider: the
            // mesh it was skinned from stands in.
            rt::RuntimeMeshes::Release(baked);
            // The skinner's source mesh is preferred, and the renderer's shared mesh is used when
            // there is no skinner or it has no source.
            shape = skinner && skinner->sourceMesh() ? skinner->sourceMesh() : skinned->sharedMesh();
            rt::Log::Warning("SoftbodyImmobilizer: {} baked no shape; its rest mesh stands in", piece->name());
        }
    }
    if (skinner) skinner->Detach();
    // The frozen shape, its collider and its link sit where the shape was drawn.
    rt::GameObject* holder = skinned ? skinned->gameObject() : piece;
    // Without a skinned renderer shape stays null: the piece itself is the holder, and its filter
    // and renderers are left alone.
    if (skinned) {
        auto* filter = holder->GetComponent<rt::MeshFilter>();
        if (!filter) filter = holder->AddComponent<rt::MeshFilter>();
        filter->set_sharedMesh(shape);
        auto* renderer = holder->AddComponent<rt::MeshRenderer>();
        // The materials are copied while the skinned renderer still exists, since it is destroyed
        // just below.
        renderer->set_sharedMaterials(skinned->sharedMaterials());
    }
    if (skinner) rt::Destroy(skinner);
    if (skinned) rt::Destroy(skinned);

    auto* collider = holder->GetComponent<rt::MeshCollider>();
    if (!collider) collider = holder->AddComponent<rt::MeshCollider>();
    // With no shape, a collider that was already there keeps its own mesh.
    if (shape) collider->set_sharedMesh(rt::PhysicsMeshFrom(*shape));
    collider->set_enabled(true);
    auto* link = holder->GetComponent<rt::ParticleColliderLink>();
    if (!link) link = holder->AddComponent<rt::ParticleColliderLink>();
    link->SetSourceCollider(collider);
    link->set_enabled(true);

    if (auto* particles = GetComponentInChildren<rt::ParticleRenderer>(true)) rt::Destroy(particles);
    if (auto* phase = GetComponent<SoftbodyPhaseSetter>()) {
        // Phase is applied one last time while both the setter and the soft body still exist.
        phase->ApplyPhase();
        rt::Destroy(phase);
    }
    if (rt::SoftBody* body = _softbody.get()) rt::Destroy(body);
}

RT_REGISTER_COMPONENT(SoftbodyImmobilizer);

}  // namespace sushi
