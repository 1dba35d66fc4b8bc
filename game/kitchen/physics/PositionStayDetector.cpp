/*
 * Polls a piece's position from a routine and calls OnPositionStayDetected once the piece has
 * stayed near one point long enough. Starting records that point and launches the loop, and moving
 * too far restarts the count from the new point. Cancelling or detecting ends the loop, after
 * which a new check can start.
 */
#include "game/kitchen/physics/PositionStayDetector.h"

#include "runtime/core/Time.h"
#include "runtime/core/Transform.h"

namespace sushi {

rt::Vec3 PositionStayDetector::CheckedPosition() const { return transform()->localPosition(); }

void PositionStayDetector::StartCheckPositionStay() {
    if (_isCheckingPositionStay) return;
    _checkingStartPosition = CheckedPosition();
    _elapsedTimeForCheckingPositionStay = 0;
    StopRoutine(_stayCheckingCoroutine);
    _stayCheckingCoroutine = StartRoutine(CheckPositionStay());
    _isCheckingPositionStay = static_cast<bool>(_stayCheckingCoroutine);
}

void PositionStayDetector::CancelCheckPositionStay() {
    StopRoutine(_stayCheckingCoroutine);
    _isCheckingPositionStay = false;
    _elapsedTimeForCheckingPositionStay = 0;
}

rt::Routine PositionStayDetector::CheckPositionStay() {
    while (true) {
        co_await rt::Seconds(_stayCheckingInterval);
        const rt::Vec3 p = CheckedPosition();
        if (glm::distance(p, _checkingStartPosition) < StayDistanceThreshold) {
            // The frame's time, not the check interval: at 60 frames a second the piece rests
            // about twice the threshold before it counts.
            _elapsedTimeForCheckingPositionStay += rt::Time::deltaTime();
            if (_elapsedTimeForCheckingPositionStay > StayDurationThreshold) {
                // State is cleared before the callback, so OnPositionStayDetected can start a new
                // check without being turned away as already checking.
                _isCheckingPositionStay = false;
                _stayCheckingCoroutine = {};
                OnPositionStayDetected();
                co_return;
            }
        } else {
            _elapsedTimeForCheckingPositionStay = 0;
            // The point moves only here, so slow creep adds up: at 0.004 a check, the third check
            // reads 0.012 and starts over.
            _checkingStartPosition = p;
        }
    }
}

RT_REGISTER_COMPONENT(PositionStayDetector);

}  // namespace sushi
