/*
 * Lets the finger pull a nozzle off its tank, pouring while it is held. A press detaches the
 * nozzle from its parent and switches the spawner on; a release switches it off, reattaches it and
 * starts a tween to the position stored in Awake. The state tells whether that tween is running,
 * so a new press can cancel it.
 */
#include "game/kitchen/gunkan/GunkanNozzle.h"

#include "game/kitchen/gunkan/GunkanNetaSpawner.h"
#include "game/kitchen/gunkan/NozzleRotationer.h"
#include "runtime/anim/Tween.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Collider.h"

namespace sushi {

void GunkanNozzle::Awake() {
    _netaSpawner = GetComponentInChildren<GunkanNetaSpawner>(true);
    if (GunkanNetaSpawner* spawner = _netaSpawner.get()) spawner->set_IsNozzleActive(false);
    _initialParent = transform()->parent();
    _initialLocalPosition = transform()->localPosition();
}

rt::Camera* GunkanNozzle::ViewCamera() const { return targetCamera ? targetCamera.get() : rt::Camera::main(); }

void GunkanNozzle::Update() {
    rt::Camera* camera = ViewCamera();
    if (!camera) return;
    switch (_pointer.Poll(GetComponent<rt::Collider>(), camera)) {
        case ColliderPointer::Phase::Down: OnTouchDown(camera); break;
        case ColliderPointer::Phase::Drag: transform()->set_position(ColliderPointer::WorldPointAtDepth(*camera, screenPoint.z) + offset); break;
        case ColliderPointer::Phase::Up: OnTouchUp(); break;
        case ColliderPointer::Phase::None: break;
    }
}

// OnTouchUp must come before Reset, because IsHeld is what tells that a drag was cut short.
void GunkanNozzle::OnDisable() {
    // Taken away mid-drag: stop pouring and go home.
    if (_pointer.IsHeld()) OnTouchUp();
    _pointer.Reset();
}

void GunkanNozzle::OnTouchDown(rt::Camera* camera) {
    screenPoint = camera->WorldToScreenPoint(transform()->position());
    // Keeps the gap between finger and pivot, so the nozzle does not jump to the finger on the
    // first drag.
    offset = transform()->position() - ColliderPointer::WorldPointAtDepth(*camera, screenPoint.z);
    if (GunkanNetaSpawner* spawner = _netaSpawner.get()) spawner->set_IsNozzleActive(true);
    if (_currentState == State::ReturnToInitialPosition) {
        rt::Tween::Cancel(_returnTween);
        _currentState = State::ReturnToInitialPositionPaused;
    }
    // Detached with its world position kept, so the container sliding out does not carry the
    // nozzle along.
    transform()->SetParent(nullptr, true);
    if (NozzleRotationer* rotationer = nozzleRotationer.get()) rotationer->StartContainerSlideOut();
}

void GunkanNozzle::OnTouchUp() {
    if (GunkanNetaSpawner* spawner = _netaSpawner.get()) spawner->set_IsNozzleActive(false);
    // Reattached before the tween starts, because _initialLocalPosition is measured in this
    // parent's space.
    transform()->SetParent(_initialParent.get(), true);
    if (_currentState != State::ReturnToInitialPosition) {
        _currentState = State::ReturnToInitialPosition;
        _returnTween = rt::Tween::MoveLocal(gameObject(), _initialLocalPosition, 0)
                           .SetSpeed(kReturnSpeed)
                           .SetEase(rt::Ease::OutElastic)
                           .OnComplete([this] { _currentState = State::Idle; })
                           .id();
    }
    if (NozzleRotationer* rotationer = nozzleRotationer.get()) rotationer->StartContainerSlideIn();
}

RT_REGISTER_COMPONENT(GunkanNozzle);

}  // namespace sushi
