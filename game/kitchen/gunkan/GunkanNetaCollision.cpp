/*
 * Turns soft-body contacts into settled toppings: it listens to a particle solver while enabled,
 * traces each close contact back to the piece it belongs to, and hangs that piece under the rice.
 * The solver that was subscribed to is remembered apart from the public field, so disabling
 * unsubscribes from the same one even if the field has changed since.
 */
#include "game/kitchen/gunkan/GunkanNetaCollision.h"

#include "game/app/AppConst.h"
#include "game/kitchen/gunkan/GunkanNeta.h"
#include "game/kitchen/physics/SoftbodyImmobilizer.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleActor.h"
#include "runtime/physics/Collider.h"

namespace sushi {

void GunkanNetaCollision::OnEnable() {
    if (!solver) solver = GetComponent<rt::ParticleSolver>();
    rt::ParticleSolver* s = solver.get();
    if (!s) return;
    // The callback goes through a weak reference check, so a late call after this component is
    // gone does nothing.
    rt::Ref<GunkanNetaCollision> self(this);
    _listened = s;
    _listener = s->AddCollisionCallback([self](rt::ParticleSolver& from, const std::vector<rt::ParticleContact>& contacts) {
        if (GunkanNetaCollision* c = self.get()) c->OnCollision(from, contacts);
    });
}

void GunkanNetaCollision::OnDisable() {
    if (rt::ParticleSolver* s = _listened.get(); s && _listener) s->RemoveCollisionCallback(_listener);
    _listened = nullptr;
    _listener = 0;
}

void GunkanNetaCollision::OnCollision(rt::ParticleSolver& from, const std::vector<rt::ParticleContact>& contacts) {
    for (const rt::ParticleContact& contact : contacts) {
        // Only near touches count: a distance of 0.005 is handled, 0.01 is skipped.
        if (contact.distance >= kContactDistance) continue;
        rt::ParticleActor* actor = from.GetActorOfParticle(contact.particle);
        if (!actor || actor->IsDestroyed()) continue;
        // The piece is the object that carries the topping marker; its soft body may sit below it.
        rt::GameObject* piece = actor->gameObject();
        if (auto* neta = piece->GetComponentInParent<GunkanNeta>(true)) piece = neta->gameObject();
        // Settling comes before the collider is looked at, so contact with anything counts here,
        // not just the rice.
        if (auto* immobilizer = piece->GetComponentInChildren<SoftbodyImmobilizer>(true);
            immobilizer && !immobilizer->IsImmobilized() && immobilizer->IsImmobilizedOnParticleCollision())
            immobilizer->Immobilize();
        rt::Collider* collider = rt::ParticleSolver::GetCollider(contact.colliderId);
        if (!collider || collider->IsDestroyed()) continue;
        rt::Transform* hit = collider->transform();
        if (collider->gameObject()->CompareTag(AppConst::TAG_SYARI)) {
            if (piece->transform() != hit) piece->transform()->SetParent(hit, true);
            continue;
        }
        // A hit on a topping directly under the rice makes the piece its sibling, not its child.
        rt::Transform* parent = hit->parent();
        if (parent && parent->gameObject()->CompareTag(AppConst::TAG_SYARI) && piece->transform() != parent)
            piece->transform()->SetParent(parent, true);
    }
}

RT_REGISTER_COMPONENT(GunkanNetaCollision);

}  // namespace sushi
