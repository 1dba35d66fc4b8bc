/*
 * A coroutine tests the piece's position at a fixed interval and destroys its game object once it
 * is out of bounds; _isFallOutChecking keeps a second coroutine from starting.
 */
#include "game/kitchen/physics/FallOutDestroyer.h"

#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"

namespace sushi {

void FallOutDestroyer::StartCheckFallOut() {
    if (!_enableFallOutChecking || _isFallOutChecking) return;
    _checkingCoroutine = StartRoutine(CheckFallOut());
    _isFallOutChecking = static_cast<bool>(_checkingCoroutine);
}

void FallOutDestroyer::CancelCheckFallOut() {
    StopRoutine(_checkingCoroutine);
    _isFallOutChecking = false;
}

void FallOutDestroyer::SetEnableFallOutChecking(bool enable) {
    _enableFallOutChecking = enable;
    if (!enable) CancelCheckFallOut();
}

rt::Routine FallOutDestroyer::CheckFallOut() {
    while (true) {
        co_await rt::Seconds(_fallOutCheckingInterval);
        const rt::Vec3 p = transform()->position();
        // Distance is from the world origin: with the defaults, height -2.5 fails the first test
        // and a piece at x = 31 the second.
        if (p.y < _fallOutPositionYThreshold || glm::length(p) > _distanceThreshold) {
            _isFallOutChecking = false;
            rt::Destroy(gameObject());
            co_return;
        }
    }
}

RT_REGISTER_COMPONENT(FallOutDestroyer);

}  // namespace sushi
