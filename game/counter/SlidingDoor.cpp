#include "game/counter/SlidingDoor.h"

#include "game/util/Utils.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/GameObject.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Camera.h"

namespace sushi {

void SlidingDoor::Awake() { _initialLocalPosition = transform()->localPosition(); }

void SlidingDoor::Open() {
    if (_currentState != State::Closed) return;
    _currentState = State::Opening;
    rt::Ref<SlidingDoor> self(this);
    rt::Tween::MoveLocal(gameObject(), slidingDistance, slidingDuration).SetEase(rt::Ease::InOutSine).OnComplete([self] {
        if (auto* d = self.get()) d->OnOpened();
    });
}

void SlidingDoor::Close() {
    if (_currentState != State::Opened) return;
    _currentState = State::Closing;
    rt::Ref<SlidingDoor> self(this);
    rt::Tween::MoveLocal(gameObject(), _initialLocalPosition, slidingDuration)
        .SetEase(rt::Ease::InOutSine)
        .OnComplete([self] {
            if (auto* d = self.get()) d->OnClosed();
        });
}

bool SlidingDoor::IsTapped() const {
    if (!rt::Input::GetMouseButtonDown(0) || Utils::IsPointerOverUIObject()) return false;
    rt::Camera* camera = rt::Camera::main();
    if (!camera) return false;
    const rt::Vec2 p = rt::Input::mousePosition();
    rt::RaycastHit hit;
    if (!rt::Physics::Raycast(camera->ScreenPointToRay(rt::Vec3(p.x, p.y, 0)), hit)) return false;
    return hit.collider && hit.collider->transform()->IsChildOf(transform());
}

void SlidingDoor::Update() {
    if (!IsTapped()) return;
    // Moving doors ignore taps: Open and Close act only at rest.
    if (_currentState == State::Opened)
        Close();
    else if (_currentState == State::Closed)
        Open();
}

RT_REGISTER_COMPONENT(SlidingDoor);

}  // namespace sushi
