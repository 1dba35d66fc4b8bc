/*
 * Swaps a fish for a cuttable object after its first collision. The hit sets a one-time flag,
 * changes the fish's colliders and starts a routine that waits out the delay; Replace then has the
 * cuttable built, destroys the fish and reports through the callback. CreateCuttable is static and
 * works from its arguments alone, so it needs no instance of this component.
 */
#include "game/kitchen/nigiri/CuttableReplacer.h"

#include "game/util/BehaviourEx.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/geometry/PhysicsMeshFrom.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/RuntimeMeshes.h"

namespace sushi {

namespace {

template <typename T>
T* OnRootOrBelow(rt::GameObject* go) {
    // The root's own component wins over one on a child.
    if (T* t = go->GetComponent<T>()) return t;
    return go->GetComponentInChildren<T>(true);
}

}  // namespace

void CuttableReplacer::Awake() { _skinnedMeshRenderer = GetComponentInChildren<rt::SkinnedMeshRenderer>(true); }

void CuttableReplacer::OnCollisionEnter(const rt::Collision& c) {
    (void)c;
    if (_isReplaced) return;
    // Set before the wait, so further hits during the delay cannot start a second swap.
    _isReplaced = true;
    if (auto* box = GetComponent<rt::BoxCollider>()) rt::Destroy(box);
    if (auto* mesh = GetComponent<rt::MeshCollider>()) mesh->set_enabled(true);
    StartRoutine(ReplaceAfterDelay());
}

rt::Routine CuttableReplacer::ReplaceAfterDelay() {
    co_await rt::Seconds(kReplaceDelay);
    Replace();
}

void CuttableReplacer::Replace() {
    rt::GameObject* cuttable = CreateCuttable(CuttablePrefab.get(), transform(), _skinnedMeshRenderer.get());
    // Copied first, because destroying the fish takes this component and its member with it. With
    // no cuttable the fish stays, yet the callback is still called.
    std::function<void()> callback = OnReplaceCompleteCallback;
    if (cuttable) rt::Destroy(gameObject());
    if (callback) callback();
}

rt::GameObject* CuttableReplacer::CreateCuttable(const rt::GameObject* prefab, rt::Transform* fish,
                                                 rt::SkinnedMeshRenderer* renderer) {
    if (!prefab || !fish) {
        rt::Log::Error("CuttableReplacer: {} has no cuttable template", fish ? fish->gameObject()->name() : "a fish");
        return nullptr;
    }
    rt::GameObject* cuttable = rt::Instantiate(prefab, fish->position(), fish->rotation(), fish->parent());
    // Takes the fish's layer, so the kitchen's lights keep shining on it.
    cuttable->set_layer(fish->gameObject()->layer());
    BehaviourEx::SetChildrenLayer(cuttable->transform(), cuttable->layer());
    // Without a renderer, or when the bake fails, the cuttable is still returned with the
    // template's own mesh, collider shape and materials.
    if (!renderer) return cuttable;
    rt::Mesh* baked = rt::RuntimeMeshes::Create(fish->gameObject()->name() + " (Baked)");
    if (!renderer->BakeMesh(*baked)) return cuttable;
    if (auto* filter = OnRootOrBelow<rt::MeshFilter>(cuttable)) filter->set_sharedMesh(baked);
    // Built from the same baked pose as the visible mesh, so the two shapes agree.
    if (auto* collider = OnRootOrBelow<rt::MeshCollider>(cuttable)) collider->set_sharedMesh(rt::PhysicsMeshFrom(*baked));
    if (auto* meshRenderer = OnRootOrBelow<rt::MeshRenderer>(cuttable))
        meshRenderer->set_sharedMaterials(renderer->sharedMaterials());
    return cuttable;
}

RT_REGISTER_COMPONENT(CuttableReplacer);

}  // namespace sushi
