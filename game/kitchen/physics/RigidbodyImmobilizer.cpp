/*
 * Freezes a rigid piece when it rests against something that particles collide with. The contact
 * only decides when to call Immobilize; the changes to the body, collider and links are in
 * RemoveComponentsOnImmobilized.
 */
#include "game/kitchen/physics/RigidbodyImmobilizer.h"

#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/particles/ParticleRigidbodyLink.h"
#include "runtime/physics/Collision.h"
#include "runtime/physics/MeshCollider.h"

namespace sushi {

void RigidbodyImmobilizer::Awake() {
    BaseImmobilizer::Awake();
    _rigidbody = GetComponent<rt::Rigidbody>();
}

void RigidbodyImmobilizer::OnCollisionStay(const rt::Collision& c) {
    if (IsImmobilized() || !IsImmobilizedOnParticleCollision() || !c.collider) return;
    rt::GameObject* other = c.collider->gameObject();
    // Another rigid piece does not count even if it carries a link, so two of them cannot freeze
    // each other by touching.
    if (other->GetComponent<rt::ParticleColliderLink>() && !other->GetComponent<RigidbodyImmobilizer>()) Immobilize();
}

void RigidbodyImmobilizer::RemoveComponentsOnImmobilized() {
    if (auto* link = GetComponent<rt::ParticleRigidbodyLink>()) rt::Destroy(link);
    if (rt::Rigidbody* body = _rigidbody.get()) body->set_isKinematic(true);
    rt::Collider* collider = GetComponent<rt::Collider>();
    // A concave mesh needs a body that physics does not drive, so the body is made kinematic
    // first.
    if (auto* mesh = dynamic_cast<rt::MeshCollider*>(collider)) mesh->set_convex(false);
    if (auto* link = GetComponent<rt::ParticleColliderLink>(); link && collider) link->SetSourceCollider(collider);
}

RT_REGISTER_COMPONENT(RigidbodyImmobilizer);

}  // namespace sushi
