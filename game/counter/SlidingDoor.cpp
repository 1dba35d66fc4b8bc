/*
 * Moves a door between two local positions with a small state machine. Open and Close act only
 * from rest and mark the door as moving before the tween starts; the tween's completion sets the
 * resting state. A tap in Update picks whichever of the two applies.
 */
#include "game/counter/SlidingDoor.h"

#include "game/counter/ColliderTap.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/GameObject.h"

namespace sushi {

// Close returns to this position, so the door must be in its closed place when it wakes.
void SlidingDoor::Awake() { _initialLocalPosition = transform()->localPosition(); }

void SlidingDoor::Open() {
    if (_currentState != State::Closed) return;
    _currentState = State::Opening;
    rt::Ref<SlidingDoor> self(this);
    // The target is slidingDistance itself, not an offset from the closed position.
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
            // The door may be destroyed before the tween ends, hence the handle.
            if (auto* d = self.get()) d->OnClosed();
        });
}

void SlidingDoor::Update() {
    if (!IsColliderTapped(transform())) return;
    // Moving doors ignore taps: Open and Close act only at rest.
    if (_currentState == State::Opened)
        Close();
    else if (_currentState == State::Closed)
        Open();
}

RT_REGISTER_COMPONENT(SlidingDoor);

}  // namespace sushi
