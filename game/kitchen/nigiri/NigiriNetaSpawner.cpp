/*
 * Keeps one topping slice waiting under the locator. Start fills the holder at once, and later
 * requests arrive over the event bus and go through Spawn, which refuses while a slice waits or a
 * routine is running; SpawnAfter then waits and ExecSpawn builds the slice. The locator's animator
 * follows through two flags, set one way when a slice is taken and the other way when a new one is
 * handed out.
 */
#include "game/kitchen/nigiri/NigiriNetaSpawner.h"

#include <cmath>

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/kitchen/physics/NetaDragger.h"
#include "game/kitchen/physics/SoftbodyPhaseSetter.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/physics/Rigidbody.h"

namespace sushi {

namespace {

// The yaw of `q` alone: its x and z parts dropped and the rest made unit again; no turn when
// nothing is left of it.
rt::Quat YawOnly(const rt::Quat& q) {
    // A pure tilt such as w 0.6, x 0.8 has length 0.6 here and becomes w 1, no turn.
    const float len = std::sqrt(q.y * q.y + q.w * q.w);
    // Written as a negated comparison so that a NaN length also ends in no turn.
    if (!(len > 1e-6f) || !std::isfinite(len)) return rt::Quat(1, 0, 0, 0);
    return rt::Quat(q.w / len, 0, q.y / len, 0);
}

// Divides by a world scale part unless it is too small to divide by.
float Unscaled(float local, float world) {
    return std::fabs(world) > 1e-6f && std::isfinite(world) ? local / world : local;
}

}  // namespace

void NigiriNetaSpawner::OnEnable() {
    auto* bus = EventManager::Instance();
    bus->StartListening(AppConst::EVENT_REQUEST_SPAWNING_NIGIRI_NETA, this, &NigiriNetaSpawner::OnRequestSpawning);
    bus->StartListening(AppConst::EVENT_NIGIRI_NETA_TAKEN, this, &NigiriNetaSpawner::OnNetaTaken);
}

void NigiriNetaSpawner::OnDisable() {
    auto* bus = EventManager::Instance();
    bus->StopListening(AppConst::EVENT_REQUEST_SPAWNING_NIGIRI_NETA, this, &NigiriNetaSpawner::OnRequestSpawning);
    bus->StopListening(AppConst::EVENT_NIGIRI_NETA_TAKEN, this, &NigiriNetaSpawner::OnNetaTaken);
    // Routines stop with the component; a stale handle would block every later spawn.
    _createNetaCoroutine = {};
}

void NigiriNetaSpawner::Start() {
    if (rt::Transform* locator = netaLocator.get()) _netaLocatorAnimator = locator->GetComponentInParent<rt::Animator>(true);
    Spawn(0);
}

void NigiriNetaSpawner::Update() { timeFromLastSpawn += rt::Time::deltaTime(); }

void NigiriNetaSpawner::OnRequestSpawning() { Spawn(1); }

// Sets both flags to the opposite of what ExecSpawn leaves. The next slice comes from a separate
// spawn request, not from here.
void NigiriNetaSpawner::OnNetaTaken() {
    SetHolderBool(BOOL_NAME_HIDDEN, true);
    SetHolderBool(BOOL_NAME_NETA_GRABBED, false);
}

void NigiriNetaSpawner::Spawn(float delay) {
    rt::Transform* locator = netaLocator.get();
    // A waiting slice is a child of the locator, so the child count tells whether the holder is
    // full. The request then only makes the holder visible again.
    if (locator && locator->childCount() > 0) {
        SetHolderBool(BOOL_NAME_HIDDEN, false);
        return;
    }
    // The handle alone is not enough: with no delay the routine clears it before StartRoutine
    // returns, and the assignment below then stores the handle of a finished routine.
    if (_createNetaCoroutine && IsRoutineRunning(_createNetaCoroutine)) return;
    _createNetaCoroutine = StartRoutine(SpawnAfter(delay));
}

rt::Routine NigiriNetaSpawner::SpawnAfter(float delay) {
    if (delay > 0) co_await rt::Seconds(delay);
    _createNetaCoroutine = {};
    ExecSpawn();
}

rt::GameObject* NigiriNetaSpawner::ExecSpawn() {
    const rt::GameObject* prefab = netaTemplate.get();
    rt::Transform* locator = netaLocator.get();
    if (!prefab || !locator) {
        rt::Log::Warning("NigiriNetaSpawner: no {} to hand out a slice", prefab ? "holder" : "slice template");
        return nullptr;
    }
    rt::GameObject* neta = rt::Instantiate(prefab, locator->position(), locator->rotation(), locator);
    rt::Transform* t = neta->transform();
    // On the kitchen's layer, where the kitchen's lights shine.
    neta->set_layer(locator->gameObject()->layer());
    SetChildrenLayer(t, neta->layer());
    t->set_localPosition(initialLocalPosition + initialLocalPositionOffset);
    // Each slice gets its own group: with basePhase 2 and phase starting at 0, the first gets 2
    // and the next 3.
    if (auto* phaseSetter = neta->GetComponent<SoftbodyPhaseSetter>()) phaseSetter->Phase = phase + basePhase;
    if (rt::Camera* camera = targetCamera.get())
        if (auto* dragger = neta->GetComponent<NetaDragger>()) dragger->targetCamera = camera;
    // Kinematic, so that gravity does not pull the waiting slice out of the holder.
    if (auto* body = neta->GetComponent<rt::Rigidbody>()) body->set_isKinematic(true);
    t->set_localRotation(YawOnly(prefab->transform()->localRotation()));
    // Cancels the parents' scale on x and z: local 1 under a parent scaled by 2 has world 2,
    // becomes 0.5 and ends at world 1. The height keeps its local value and still follows the
    // parents.
    const rt::Vec3 local = t->localScale(), world = t->lossyScale();
    t->set_localScale({Unscaled(local.x, world.x), local.y, Unscaled(local.z, world.z)});

    SetHolderBool(BOOL_NAME_NETA_GRABBED, true);
    SetHolderBool(BOOL_NAME_HIDDEN, false);
    timeFromLastSpawn = 0;
    ++phase;
    ++instances;
    return neta;
}

void NigiriNetaSpawner::SetHolderBool(const std::string& name, bool value) {
    if (rt::Animator* animator = _netaLocatorAnimator.get()) animator->SetBool(name, value);
}

RT_REGISTER_COMPONENT(NigiriNetaSpawner);

}  // namespace sushi
