/*
 * Carries plates from one scene to the next in two independent lists of handles, one for finished
 * plates and one for eaten ones. AddSushi strips a plate's physics, detaches it and keeps it
 * across scene loads, and AddEatenSushi later records the same plate in the second list without
 * removing it from the first. Adding a null, destroyed or already listed plate does nothing.
 */
#include "game/data/SushiContainer.h"

#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/particles/ParticleRigidbodyLink.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"

namespace sushi {

bool SushiContainer::Contains(const std::vector<rt::Ref<rt::GameObject>>& list, const rt::GameObject* go) {
    // The const_cast only serves to build a handle for comparing; the object is not changed.
    const rt::Ref<rt::GameObject> probe(const_cast<rt::GameObject*>(go));
    for (const auto& r : list)
        if (r == probe) return true;
    return false;
}

void SushiContainer::AddSushi(rt::GameObject* sushi) {
    if (!sushi || sushi->IsDestroyed() || Contains(_sushiList, sushi)) return;
    // Links before what they link, colliders before their bodies: nothing is rebuilt around
    // a part that is about to go, and the plate stays out of every solver.
    for (auto* l : sushi->GetComponentsInChildren<rt::ParticleColliderLink>(true)) rt::Destroy(l);
    for (auto* c : sushi->GetComponentsInChildren<rt::Collider>(true)) rt::Destroy(c);
    for (auto* l : sushi->GetComponentsInChildren<rt::ParticleRigidbodyLink>(true)) rt::Destroy(l);
    for (auto* b : sushi->GetComponentsInChildren<rt::Rigidbody>(true)) rt::Destroy(b);
    if (sushi->transform()->parent()) sushi->transform()->SetParent(nullptr, true);
    rt::DontDestroyOnLoad(sushi);
    _sushiList.emplace_back(sushi);
}

rt::GameObject* SushiContainer::GetLatestSushi() const {
    // Only the last handle is looked at, so an older plate is not offered in its place.
    return _sushiList.empty() ? nullptr : _sushiList.back().get();
}

void SushiContainer::AddEatenSushi(rt::GameObject* sushi) {
    if (!sushi || sushi->IsDestroyed() || Contains(_eatenSushiList, sushi)) return;
    sushi->transform()->SetParent(nullptr, true);
    _eatenSushiList.emplace_back(sushi);
}

void SushiContainer::GetEatenSushiArray(std::vector<rt::GameObject*>& out) const {
    out.clear();
    // Handles of destroyed plates are skipped but stay listed, so EatenSushiCount can exceed the
    // size of this result.
    for (const auto& r : _eatenSushiList)
        if (auto* go = r.get()) out.push_back(go);
}

void SushiContainer::Clear() {
    // Forgets the handles only; no plate is destroyed here.
    _sushiList.clear();
    _eatenSushiList.clear();
}

}  // namespace sushi
