/*
 * Lets the player carry a topping with the pointer. The press records depth and offset, takes the
 * piece out of physics and stiffens its soft body; the drag then moves it in x and y. A long hold
 * ends the drag on release, while a short tap first glides the piece over the middle. Both ways
 * finish in EndDrag, which restores physics and requests the next topping. _dragged and the
 * manager's IsNetaDragged stay set until then, through the glide too.
 */
#include "game/kitchen/physics/NetaDragger.h"

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/kitchen/physics/SoftbodyPhaseSetter.h"
#include "game/kitchen/physics/SoftbodySleeper.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Time.h"
#include "runtime/particles/ParticleSolver.h"

namespace sushi {

void NetaDragger::Awake() {
    _rigidbody = GetComponent<rt::Rigidbody>();
    if (rt::Rigidbody* body = _rigidbody.get()) body->set_isKinematic(false);
    _initialPositionZ = 0;
    _softbody = GetComponentInChildren<rt::SoftBody>(true);
    _sleeper = GetComponent<SoftbodySleeper>();
    _phaseSetter = GetComponent<SoftbodyPhaseSetter>();
    _collider = GetComponent<rt::Collider>();
}

void NetaDragger::Update() {
    switch (_pointer.Poll(_collider.get(), targetCamera.get())) {
        case ColliderPointer::Phase::Down: OnTouchDown(_pointer.position()); break;
        case ColliderPointer::Phase::Drag: OnTouchDrag(_pointer.position()); break;
        case ColliderPointer::Phase::Up: OnTouchUp(_pointer.position()); break;
        case ColliderPointer::Phase::None: break;
    }
}

rt::Vec3 NetaDragger::TouchWorld(rt::Vec2 screen) const {
    // Uses the depth stored at the press, and needs targetCamera to be set: the callers check it.
    return targetCamera->ScreenToWorldPoint(rt::Vec3(screen, _screenPoint.z));
}

void NetaDragger::OnTouchDown(rt::Vec2 screen) {
    rt::Camera* camera = targetCamera.get();
    if (!camera) return;
    rt::Transform* t = transform();
    // Must come before the offset, since TouchWorld reads its z.
    _screenPoint = camera->WorldToScreenPoint(t->position());
    // Keeps the piece from jumping to the pointer: a piece at x = 2 touched at 1.5 has offset 0.5,
    // so a touch at 3 puts it at 3.5.
    _offset = t->position() - TouchWorld(screen);
    if (t->parent() && _softbody) {
        rt::ParticleSolver* solver = _softbody->solver();
        if (!solver) solver = _softbody->GetComponentInParent<rt::ParticleSolver>(true);
        if (solver) t->SetParent(solver->transform(), true);
        EventManager::Instance()->TriggerEvent(AppConst::EVENT_NIGIRI_NETA_TAKEN);
    }
    // A glide from an earlier tap may still be moving this piece and would compete with the drag.
    rt::Tween::Cancel(gameObject());
    if (SoftbodySleeper* sleeper = _sleeper.get()) sleeper->Cancel();
    // Kinematic while held, so gravity and contacts do not pull the body away from the pointer.
    if (rt::Rigidbody* body = _rigidbody.get()) body->set_isKinematic(true);
    if (rt::SoftBody* soft = _softbody.get()) soft->set_deformationResistance(kStiffnessWhileDragged);
    t->set_localRotation(rt::Quat(1, 0, 0, 0));
    t->set_localScale({1, 1, 1});
    // Unscaled, so a paused or slowed game does not change what counts as a tap.
    _dragStartTime = rt::Time::unscaledTimeAsDouble();
    _dragged = true;
    NigiriManager::Instance()->IsNetaDragged = true;
}

void NetaDragger::OnTouchDrag(rt::Vec2 screen) {
    if (!targetCamera || !_dragged) return;
    const rt::Vec3 w = TouchWorld(screen);
    // z is fixed, so the piece stays in one plane whatever depth it was picked up at.
    transform()->set_position({w.x + _offset.x, w.y + _offset.y, _initialPositionZ});
}

void NetaDragger::OnTouchUp(rt::Vec2 screen) {
    (void)screen;
    if (!_dragged) return;
    if (rt::Time::unscaledTimeAsDouble() - _dragStartTime >= kMinDragTimeThreshold) {
        EndDrag();
        return;
    }
    // Over the middle at the height it is held: the kitchen need not stand at the world's origin.
    const rt::Vec3 over(0, transform()->position().y, 0);
    rt::Tween::Move(gameObject(), over, 1)
        .SetSpeed(kTapGlideSpeed)
        .SetEase(rt::Ease::OutSine)
        .OnComplete([self = rt::Ref<NetaDragger>(this)] {
            if (NetaDragger* dragger = self.get()) dragger->EndDrag();
        });
}

void NetaDragger::EndDrag() {
    if (rt::Rigidbody* body = _rigidbody.get()) body->set_isKinematic(false);
    // Without a sleeper the resistance falls back to 0.1.
    if (rt::SoftBody* soft = _softbody.get())
        soft->set_deformationResistance(_sleeper ? _sleeper->stiffnessAtSleeping : 0.1f);
    if (SoftbodyPhaseSetter* phase = _phaseSetter.get()) phase->ApplyPhase();
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_REQUEST_SPAWNING_NIGIRI_NETA);
    _dragged = false;
    // Cleared after the spawn request, so anything that runs within that event still sees the drag
    // as active.
    NigiriManager::Instance()->IsNetaDragged = false;
}

RT_REGISTER_COMPONENT(NetaDragger);

}  // namespace sushi
