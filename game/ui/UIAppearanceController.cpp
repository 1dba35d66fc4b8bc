/*
 * Shows and hides an element by setting its animator's "Hidden" bool, at once or from a timed
 * routine. At most one show is scheduled at a time, held in _scheduleToShow. Hiding, centring and
 * disabling cancel it, so that a late show cannot undo them.
 */
#include "game/ui/UIAppearanceController.h"

#include "runtime/core/GameObject.h"

namespace sushi {

namespace {
constexpr const char* kHidden = "Hidden";
constexpr const char* kShown = "Shown";
}  // namespace

void UIAppearanceController::Awake() { _animator = GetComponent<rt::Animator>(); }

rt::Animator* UIAppearanceController::Usable() const {
    if (!gameObject()->activeInHierarchy()) return nullptr;
    return _animator.get();
}

// A scheduled show is left running, as it would only set the same value again.
void UIAppearanceController::Show() {
    auto* a = Usable();
    if (!a || _isShowingDisabled) return;
    a->SetBool(kHidden, false);
}

void UIAppearanceController::Hide() {
    auto* a = Usable();
    if (!a) return;
    CancelScheduleToShow();
    a->SetBool(kHidden, true);
}

void UIAppearanceController::HideImmediately() {
    auto* a = Usable();
    if (!a) return;
    if (!a->GetCurrentAnimatorStateInfo(0).IsName(kHidden)) a->SetTrigger("HideImmediately");
    a->SetBool(kHidden, true);
    CancelScheduleToShow();
}

void UIAppearanceController::ShowAfterDelay(float delay) {
    auto* a = Usable();
    if (!a || _isShowingDisabled) return;
    CancelScheduleToShow();
    if (delay < 0) delay = delayToShow;
    const auto state = a->GetCurrentAnimatorStateInfo(0);
    // In any state but Hidden the state's full length is added: a 0.5 s delay during a 0.3 s state
    // waits 0.8 s.
    if (!state.IsName(kHidden)) delay += state.length;
    _scheduleToShow = StartRoutine(ShowLater(delay));
}

rt::Routine UIAppearanceController::ShowLater(float delay) {
    co_await rt::Seconds(delay);
    // Cleared first, so that a later cancel does not stop a routine that has already run out.
    _scheduleToShow = {};
    if (auto* a = _animator.get()) a->SetBool(kHidden, false);
}

void UIAppearanceController::CancelScheduleToShow() {
    if (!gameObject()->activeInHierarchy()) return;
    if (_scheduleToShow) StopRoutine(_scheduleToShow);
    _scheduleToShow = {};
}

void UIAppearanceController::MoveToCenter() {
    auto* a = Usable();
    if (!a) return;
    CancelScheduleToShow();
    const auto state = a->GetCurrentAnimatorStateInfo(0);
    if (state.IsName(kShown) || state.IsName(kHidden)) a->SetTrigger("GoCenter");
}

// Tells what was last asked for, so it is true as soon as Show sets the bool, before the animation
// ends.
bool UIAppearanceController::GetIsShown() const {
    auto* a = Usable();
    return a && !a->GetBool(kHidden);
}

void UIAppearanceController::SetIsShowingDisabled(bool disabled) {
    if (!gameObject()->activeInHierarchy()) return;
    _isShowingDisabled = disabled;
    if (disabled) CancelScheduleToShow();
}

RT_REGISTER_COMPONENT(UIAppearanceController);

}  // namespace sushi
