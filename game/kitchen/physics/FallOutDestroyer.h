#pragma once
#include "game/util/BehaviourEx.h"

namespace sushi {

// Removes a piece that fell off the table: once a second, a piece below the floor or far from
// the kitchen is destroyed.
class FallOutDestroyer : public BehaviourEx {
public:
    static void Describe(rt::Fields<FallOutDestroyer>& f) {
        f.Field("enableFallOutChecking", &FallOutDestroyer::_enableFallOutChecking)
            .Field("fallOutCheckingInterval", &FallOutDestroyer::_fallOutCheckingInterval)
            .Field("fallOutPositionYThreshold", &FallOutDestroyer::_fallOutPositionYThreshold)
            .Field("distanceThreshold", &FallOutDestroyer::_distanceThreshold);
    }

    void StartCheckFallOut();
    void CancelCheckFallOut();
    // Switching it off stops a running check.
    void SetEnableFallOutChecking(bool enable);
    bool IsFallOutChecking() const { return _isFallOutChecking; }

protected:
    bool _enableFallOutChecking = true;
    bool _isFallOutChecking = false;
    float _fallOutCheckingInterval = 1;
    float _fallOutPositionYThreshold = -2;
    float _distanceThreshold = 30;

private:
    rt::Routine CheckFallOut();
    rt::RoutineHandle _checkingCoroutine;
};

}  // namespace sushi
