/*
 * Passes physics and visibility messages from an object to its behaviours, whose hooks are
 * protected and reached here through friendship. Each per-object method goes through EachLive; the
 * pause and quit methods take one behaviour directly.
 */
#include "runtime/core/Behaviour.h"

#include "runtime/core/GameObject.h"

namespace rt {
namespace {
template <typename F>
void EachLive(GameObject* go, F&& f) {
    // A null or already destroyed object receives nothing. Liveness is read just before each call,
    // so a behaviour switched off by an earlier handler of the same message is skipped.
    if (!go || go->IsDestroyed()) return;
    for (Behaviour* b : go->GetComponents<Behaviour>())
        if (b->isActiveAndEnabled()) f(b);
}
}  // namespace


void BehaviourMessages::TriggerEnter(GameObject* go, Collider* o) { EachLive(go, [&](Behaviour* b) { b->OnTriggerEnter(o); }); }
void BehaviourMessages::TriggerStay(GameObject* go, Collider* o) { EachLive(go, [&](Behaviour* b) { b->OnTriggerStay(o); }); }
void BehaviourMessages::TriggerExit(GameObject* go, Collider* o) { EachLive(go, [&](Behaviour* b) { b->OnTriggerExit(o); }); }
void BehaviourMessages::CollisionEnter(GameObject* go, const Collision& c) { EachLive(go, [&](Behaviour* b) { b->OnCollisionEnter(c); }); }
void BehaviourMessages::CollisionStay(GameObject* go, const Collision& c) { EachLive(go, [&](Behaviour* b) { b->OnCollisionStay(c); }); }
void BehaviourMessages::CollisionExit(GameObject* go, const Collision& c) { EachLive(go, [&](Behaviour* b) { b->OnCollisionExit(c); }); }
void BehaviourMessages::JointBreak(GameObject* go, float force) { EachLive(go, [&](Behaviour* b) { b->OnJointBreak(force); }); }
void BehaviourMessages::BecameVisible(GameObject* go) { EachLive(go, [&](Behaviour* b) { b->OnBecameVisible(); }); }
void BehaviourMessages::BecameInvisible(GameObject* go) { EachLive(go, [&](Behaviour* b) { b->OnBecameInvisible(); }); }
// No liveness check here: the engine tests each behaviour before it calls these two.
void BehaviourMessages::ApplicationPause(Behaviour* b, bool paused) { b->OnApplicationPause(paused); }
void BehaviourMessages::ApplicationQuit(Behaviour* b) { b->OnApplicationQuit(); }

}  // namespace rt
