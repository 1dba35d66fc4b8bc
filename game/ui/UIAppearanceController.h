#pragma once
#include "game/util/BehaviourEx.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/Ref.h"

namespace sushi {

// Shows and hides an interface element through its animator (bool "Hidden", triggers
// "HideImmediately" and "GoCenter", states "Shown" and "Hidden"), optionally after a delay.
// Everything does nothing while the object is inactive.
class UIAppearanceController : public BehaviourEx {
public:
    float delayToShow = 0.5f;  // serialized

    static void Describe(rt::Fields<UIAppearanceController>& f) {
        f.Field("delayToShow", &UIAppearanceController::delayToShow);
    }

    void Show();
    void Hide();
    void HideImmediately();
    // A negative delay means delayToShow; a hide animation still playing is let finish first.
    void ShowAfterDelay(float delay = -1);
    void CancelScheduleToShow();
    void MoveToCenter();
    bool GetIsShown() const;

    bool IsShowingDisabled() const { return _isShowingDisabled; }
    // Disabling also drops a scheduled show.
    void SetIsShowingDisabled(bool disabled);

protected:
    void Awake() override;

private:
    rt::Animator* Usable() const;
    rt::Routine ShowLater(float delay);

    rt::Ref<rt::Animator> _animator;
    rt::RoutineHandle _scheduleToShow;
    bool _isShowingDisabled = false;
};

}  // namespace sushi
