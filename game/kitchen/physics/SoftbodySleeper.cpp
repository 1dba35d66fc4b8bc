/*
 * Takes a topping slice from its first contact to a static mesh. Touching rice, another slice or
 * settled wasabi parents it to the rice and starts three routines: one softens the body, one
 * forces sleep after a timeout, one keeps baking the shape into a collider. LateUpdate sleeps
 * sooner if the particles slow down, and bakes once more when the slice's position has held still.
 * Cancel stops the routines and puts the original collision mesh back. SleepInternal is final: it
 * bakes a last time, swaps the skinned renderer for a plain one and removes the simulation.
 */
#include "game/kitchen/physics/SoftbodySleeper.h"

#include <limits>

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/kitchen/physics/BaseImmobilizer.h"
#include "game/kitchen/physics/NetaDragger.h"
#include "game/kitchen/physics/SoftbodyPhaseSetter.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Time.h"
#include "runtime/geometry/PhysicsMeshFrom.h"
#include "runtime/particles/ParticleAttachment.h"
#include "runtime/particles/ParticleRenderer.h"
#include "runtime/particles/ParticleRigidbodyLink.h"
#include "runtime/particles/ParticleSkinner.h"
#include "runtime/physics/Collision.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/RuntimeMeshes.h"

namespace sushi {

void SoftbodySleeper::Awake() {
    SoftbodyActorUtilBase::Awake();
    _rigidbody = GetComponent<rt::Rigidbody>();
    _meshCollider = GetComponent<rt::MeshCollider>();
    // Bakes replace the collider's mesh, so the original is kept for Cancel to restore.
    if (_meshCollider) _originalMesh = _meshCollider->sharedMesh();
    // The search starts at the children, and the first branch that holds a soft body wins.
    for (rt::Transform* child : transform()->children())
        if (auto* body = child->gameObject()->GetComponentInChildren<rt::SoftBody>(true)) {
            _softbody = body;
            break;
        }
    if (rt::SoftBody* body = _softbody.get()) {
        _skinnedMeshRenderer = body->GetComponentInChildren<rt::SkinnedMeshRenderer>(true);
        _sourceMeshCollider = body->GetComponentInChildren<rt::MeshCollider>(true);
        _colliderLink = body->GetComponentInChildren<rt::ParticleColliderLink>(true);
    }
}

void SoftbodySleeper::OnContact(const rt::Collision& c) {
    if (_isSleepDone || !c.collider) return;
    // A successful bake makes the body kinematic, so later contacts are ignored here for as long
    // as it stays that way.
    if (rt::Rigidbody* body = _rigidbody.get(); body && body->isKinematic()) return;
    rt::GameObject* other = c.collider->gameObject();
    const bool syari = other->CompareTag(AppConst::TAG_SYARI);
    const bool neta = other->CompareTag(AppConst::TAG_NETA);
    const bool wasabi = other->CompareTag(AppConst::TAG_WASABI);
    if (wasabi) {
        // A wasabi still settling may yet roll away: land on it once it is frozen.
        auto* immobilizer = other->GetComponentInParent<BaseImmobilizer>(true);
        if (immobilizer && !immobilizer->IsImmobilized()) return;
    }
    if (!syari && !neta && !wasabi) return;
    if (!_isSleepScheduled) {
        ScheduleSleep();
        _colliderTriggeredSleepSchedule = c.collider;
        rt::Transform* rice = nullptr;
        // A slice or wasabi is not the rice itself, so the walk starts at its parent. Landing on a
        // slice that already hangs under the rice finds that same rice, so stacked slices become
        // siblings. If no ancestor is rice, null goes to SetParent.
        for (rt::Transform* t = syari ? other->transform() : other->transform()->parent(); t; t = t->parent())
            if (t->gameObject()->CompareTag(AppConst::TAG_SYARI)) {
                rice = t;
                break;
            }
        transform()->SetParent(rice, true);
        EventManager::Instance()->TriggerEvent(AppConst::EVENT_NIGIRI_NETA_LANDING);
    }
    // Enter and stay contacts both come here, so a check stopped by an exit can begin again
    // without a second schedule or landing event.
    if (!_isCheckingPositionStaty) StartPositionCheck();
}

void SoftbodySleeper::OnCollisionExit(const rt::Collision& c) {
    if (!_isCheckingPositionStaty || !c.collider) return;
    rt::GameObject* other = c.collider->gameObject();
    if (other->CompareTag(AppConst::TAG_NETA) || other->CompareTag(AppConst::TAG_SYARI)) StopPositionCheck();
}

void SoftbodySleeper::StartPositionCheck() {
    _isCheckingPositionStaty = true;
    _checkingStartPosition = transform()->localPosition();
    _elapsedTimeForCheckingPositionStay = 0;
}

void SoftbodySleeper::StopPositionCheck() {
    _isCheckingPositionStaty = false;
    _elapsedTimeForCheckingPositionStay = 0;
}

void SoftbodySleeper::ScheduleSleep() {
    _isSleepScheduled = true;
    _softenTimer = StartRoutine(DelayedCallback(kSoftenDelay, [this] {
        if (rt::SoftBody* body = _softbody.get()) body->set_deformationResistance(stiffnessAtSleeping);
    }));
    _sleepTimer = StartRoutine(DelayedCallback(kSleepTimeout, [this] { SleepInternal(); }));
    // The flag must be set before the routine starts, because the loop tests it ahead of its first
    // bake.
    _bakeMeshCoroutineOn = true;
    _bakeRoutine = StartRoutine(BakeEvery());
}

rt::Routine SoftbodySleeper::BakeEvery() {
    while (_bakeMeshCoroutineOn) {
        BakeMeshAndUpdateColliders();
        co_await rt::Seconds(kBakeInterval);
    }
}

// Writes the current shape to one of two colliders: the slice's own while it exists, otherwise the
// one under the soft body, whose link is then pointed at it. The renderer, that second collider
// and the link must all be present, even when the shape goes to the slice's own collider.
void SoftbodySleeper::BakeMeshAndUpdateColliders() {
    rt::SkinnedMeshRenderer* skinned = _skinnedMeshRenderer.get();
    rt::MeshCollider* source = _sourceMeshCollider.get();
    rt::ParticleColliderLink* link = _colliderLink.get();
    if (!skinned || !source || !link) return;
    // One mesh for every bake of this slice, made on the first.
    rt::Mesh* mesh = _bakedMesh.get();
    if (!mesh) {
        mesh = rt::RuntimeMeshes::Create(gameObject()->name() + " (Baked)");
        _bakedMesh = mesh;
    }
    // An empty or failed bake leaves the colliders as they were and is not counted, so a count of
    // zero means the mesh was never filled.
    if (!skinned->BakeMesh(*mesh) || mesh->vertexCount() == 0 || mesh->triangles().empty()) return;
    ++_bakeCount;
    if (rt::Rigidbody* body = _rigidbody.get()) body->set_isKinematic(true);
    std::shared_ptr<const rt::PhysicsMesh> shape = rt::PhysicsMeshFrom(*mesh);
    if (rt::MeshCollider* own = _meshCollider.get()) {
        own->set_sharedMesh(shape);
        own->set_convex(false);
    } else {
        source->set_sharedMesh(shape);
        source->set_convex(false);
        link->SetSourceCollider(source);
    }
}

// The turntable is looked up once, and finding none is remembered too. Having no turntable counts
// as turning: a fastest particle at 0.4 is slow enough then (below 0.65), but not on a turntable
// that stands still (limit 0.2).
float SoftbodySleeper::SleepVelocityThreshold() {
    if (!_autoRotationLookedUp) {
        _autoRotationLookedUp = true;
        _autoRotation = GetComponentInParent<AutoRotation>(true);
    }
    const AutoRotation* turntable = _autoRotation.get();
    return (!turntable || turntable->IsRotating()) ? kSleepVelocityTurning : kSleepVelocityStanding;
}

void SoftbodySleeper::LateUpdate() {
    if (_isSleepDone) return;
    // The fastest particle decides, so one corner still wobbling holds off sleep until the
    // timeout.
    if (_isSleepScheduled && GetParticleMaxVelocity() < SleepVelocityThreshold()) {
        SleepInternal();
        return;
    }
    if (!_isCheckingPositionStaty) return;
    const rt::Vec3 p = transform()->localPosition();
    if (glm::distance(p, _checkingStartPosition) < kStayDistance) {
        _elapsedTimeForCheckingPositionStay += rt::Time::deltaTime();
        if (_elapsedTimeForCheckingPositionStay > kStayDuration) {
            // The check is ended before baking, so a slice at rest is baked once here and not
            // again on each following frame.
            StopPositionCheck();
            BakeMeshAndUpdateColliders();
        }
    } else {
        StartPositionCheck();
    }
}

// Works only between scheduling and sleep. The parent, the lowered stiffness and the kinematic
// state are not touched here.
void SoftbodySleeper::Cancel() {
    if (!_isSleepScheduled || _isSleepDone) return;
    StopRoutine(_softenTimer);
    StopRoutine(_sleepTimer);
    // Clearing this lets the next valid contact schedule again and send the landing event again.
    _isSleepScheduled = false;
    StopPositionCheck();
    _bakeMeshCoroutineOn = false;
    StopRoutine(_bakeRoutine);
    if (rt::MeshCollider* own = _meshCollider.get()) {
        own->set_sharedMesh(_originalMesh);
        own->set_convex(true);
    }
}

// Reached from the timeout, from LateUpdate and from Sleep, so the done flag keeps a second call
// from repeating the teardown. Without a soft body it stops the routines and does nothing more.
void SoftbodySleeper::SleepInternal() {
    StopAllRoutines();
    rt::SoftBody* body = _softbody.get();
    if (_isSleepDone || !body) return;

    if (auto* phase = GetComponent<SoftbodyPhaseSetter>()) {
        phase->ResetPhase();
        rt::Destroy(phase);
    }
    if (auto* link = GetComponent<rt::ParticleRigidbodyLink>()) rt::Destroy(link);
    if (auto* r = body->GetComponent<rt::ParticleRenderer>()) rt::Destroy(r);
    if (auto* s = body->GetComponentInChildren<rt::ParticleSkinner>(true)) rt::Destroy(s);
    if (auto* a = body->GetComponent<rt::ParticleAttachment>()) rt::Destroy(a);

    // The slice's own collider goes, so the last bake lands on the collider under the soft body.
    if (rt::MeshCollider* own = _meshCollider.get()) rt::Destroy(own);
    // BakeMeshAndUpdateColliders picks its target by this reference, so it is cleared by hand
    // before the bake.
    _meshCollider = nullptr;
    _bakeMeshCoroutineOn = false;
    BakeMeshAndUpdateColliders();

    rt::SkinnedMeshRenderer* skinned = _skinnedMeshRenderer.get();
    // If no bake ever succeeded, the skinned renderer's unposed mesh stands in, so it must be read
    // before that renderer is destroyed.
    rt::Mesh* shape = _bakeCount > 0 ? _bakedMesh.get() : nullptr;
    if (!shape && skinned) shape = skinned->sharedMesh();
    rt::GameObject* holder = body->gameObject();
    auto* filter = holder->GetComponent<rt::MeshFilter>();
    if (!filter) filter = holder->AddComponent<rt::MeshFilter>();
    filter->set_sharedMesh(shape);
    auto* still = holder->AddComponent<rt::MeshRenderer>();
    // The skinned renderer's own material copies (a paint canvas makes them) would die with it.
    if (skinned) {
        skinned->HandOverMaterialsTo(*still);
        rt::Destroy(skinned);
    }

    body->SetMass(std::numeric_limits<float>::max());
    body->RemoveFromSolver();
    rt::Destroy(body);
    if (auto* dragger = GetComponent<NetaDragger>()) rt::Destroy(dragger);
    if (rt::Rigidbody* rb = _rigidbody.get()) rt::Destroy(rb);

    _isSleepDone = true;
    // While the slice had its own collider, bakes went there. From now on this collider and its
    // link carry the shape, so both are switched on after the last bake.
    if (rt::MeshCollider* source = _sourceMeshCollider.get()) source->set_enabled(true);
    if (rt::ParticleColliderLink* link = _colliderLink.get()) link->set_enabled(true);
    set_enabled(false);
    rt::Destroy(this);
}

RT_REGISTER_COMPONENT(SoftbodySleeper);

}  // namespace sushi
