#pragma once
#include "game/kitchen/physics/FallOutDestroyer.h"

namespace sushi {

// Tells when a piece has come to rest: its local position stays within a small distance for a
// while, checked thirty times a second.
class PositionStayDetector : public FallOutDestroyer {
public:
    float StayDistanceThreshold = 0.01f;  // serialized
    float StayDurationThreshold = 0.3f;   // serialized: seconds of frame time gathered

    static void Describe(rt::Fields<PositionStayDetector>& f) {
        auto base = f.template As<FallOutDestroyer>();
        FallOutDestroyer::Describe(base);
        f.Field("StayDistanceThreshold", &PositionStayDetector::StayDistanceThreshold)
            .Field("StayDurationThreshold", &PositionStayDetector::StayDurationThreshold);
    }

    void StartCheckPositionStay();
    void CancelCheckPositionStay();
    bool IsCheckingPositionStay() const { return _isCheckingPositionStay; }

protected:
    virtual void OnPositionStayDetected() {}
    // Where the piece is for the rest check: its own position, unless its body moves apart
    // from it.
    virtual rt::Vec3 CheckedPosition() const;

    float _stayCheckingInterval = 1.0f / 30.0f;
    float _elapsedTimeForCheckingPositionStay = 0;
    rt::Vec3 _checkingStartPosition{0, 0, 0};

private:
    rt::Routine CheckPositionStay();
    bool _isCheckingPositionStay = false;
    rt::RoutineHandle _stayCheckingCoroutine;
};

}  // namespace sushi
