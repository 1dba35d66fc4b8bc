/*
 * Drives the animated hand that demonstrates a gesture. StartGuidance shows the children, fires
 * the animator trigger for the guide type and records that type. The clips then send events back
 * through the handler on the animated child, and most of the event methods check the recorded type
 * before they move the hand. Stopping is the same path with the Stop type, which hides the
 * children.
 */
#include "game/kitchen/base/OperationGuide.h"

#include <algorithm>
#include <cmath>

#include "game/app/AppConst.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/GameObject.h"
#include "runtime/platform/PlayerPrefs.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

// TriggerOf and StartGuidance look types up with at(), which throws for a missing one, so a new
// guide type needs an entry here.
OperationGuide::OperationGuide() {
    _triggaerNames = {
        {GuideType::Stop, "Stop"},
        {GuideType::Tap, "Tap"},
        {GuideType::AquariumSwipe, "SwipeVertical"},
        {GuideType::AquariumSwipeDownUp, "SwipeDownUp"},
        {GuideType::NigiriCut, "Cut"},
        {GuideType::NigiriNeta, "NigiriNeta"},
        {GuideType::GunkanNeta, "Hold"},
        {GuideType::MakiNeta, "MakiNeta"},
        {GuideType::MakiCut, "Cut"},
        {GuideType::MakiDeco, "Deco"},
    };
}

void OperationGuide::Awake() {
    _animator = GetComponentInChildren<rt::Animator>(true);
    // Set to true first, because SetChildrenActive returns early when the flag already matches and
    // the children would stay visible.
    _isChildrenActive = true;
    SetChildrenActive(false);
}

std::string OperationGuide::PrefsKeyOf(GuideType type) {
    return AppConst::PREFS_PREFIX_KEY_INITIAL_GUIDE_DONE_ + rt::EnumTraits<GuideType>::Info().NameOf(static_cast<int>(type));
}

float OperationGuide::DelayToShowGuide(GuideType type) {
    const std::string key = PrefsKeyOf(type);
    float delay = rt::PlayerPrefs::GetFloat(key, 0);
    // A stored value we did not write (negative, not a number, absurdly long) counts as never
    // shown: the guide shows now and the key heals to the usual delay.
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    delay = std::min(delay, kGuideDelay);
    // The first call finds 0, stores 3 and returns 0; the next one reads 3 and returns it. A
    // stored 10 is cut to 3.
    if (delay == 0) rt::PlayerPrefs::SetFloat(key, kGuideDelay);
    return delay;
}

void OperationGuide::StartGuidance(GuideType type) {
    SetChildrenActive(type != GuideType::Stop);
    if (_animator) {
        _animator->SetFloat("SpeedMultiplier", _reversed ? -1.0f : 1.0f);
        _animator->SetTrigger(_triggaerNames.at(type));
    }
    // The running slide is cancelled before the position is reset, since its next update would
    // move the hand away again. The exchange also clears the id, so it is not cancelled twice.
    if (_moveTween) rt::Tween::Cancel(std::exchange(_moveTween, 0));
    transform()->set_localPosition({0, 0, 0});
    if (type == GuideType::NigiriNeta) {
        SetAnchoredPosition(NigiriNetaStartPosition());
    } else if (type == GuideType::Stop) {
        if (auto* pointer = guidePointerTransform.get()) pointer->set_localPosition({0, 0, 0});
    }
    _currentGuideType = type;
}

void OperationGuide::SetChildrenActive(bool active) {
    if (_isChildrenActive == active) return;
    _isChildrenActive = active;
    for (rt::Transform* child : transform()->children()) child->gameObject()->SetActive(active);
}

void OperationGuide::SetAnchoredPosition(rt::Vec2 p) {
    if (auto* rect = GetComponent<rt::RectTransform>()) rect->set_anchoredPosition(p);
}

// Worked out once from the canvas width and then kept, so a later change of width is not followed.
// A canvas 1920 wide gives -960 + 580 = -380; with no canvas found the width counts as 0 and the
// result is 580.
rt::Vec2 OperationGuide::NigiriNetaStartPosition() {
    if (!_nigiriNetaInitialPositionKnown) {
        float width = 0;
        if (auto* parent = transform()->parent())
            if (auto* canvas = parent->gameObject()->GetComponentInParent<rt::Canvas>())
                if (auto* rect = canvas->GetComponent<rt::RectTransform>()) width = rect->rect().width;
        _nigiriNetaInitialPositionX = -0.5f * width + 580;
        _nigiriNetaInitialPositionKnown = true;
    }
    return {_nigiriNetaInitialPositionX, 0};
}

void OperationGuide::OnGuideAnimationStart() {
    if (_currentGuideType != GuideType::NigiriNeta) return;
    const float clip = _animator ? _animator->GetCurrentClipLength(0) : 0;
    // A clip shorter than its lead-in moves the hand at once rather than backwards in time.
    const float duration = std::max(0.0f, (clip - kNigiriNetaLeadIn) * 0.8f);
    const rt::Vec2 from = NigiriNetaStartPosition();
    SetAnchoredPosition(from);
    // Each new start of the clip replaces the slide from the previous one, so two tweens never
    // pull at the hand together.
    if (_moveTween) rt::Tween::Cancel(_moveTween);
    _moveTween = rt::Tween::Value(gameObject(), from, rt::Vec2(150, 0), duration)
                     .SetDelay(kNigiriNetaLeadIn)
                     .SetEase(rt::Ease::OutSine)
                     .OnUpdateVec2([this](rt::Vec2 p) { SetAnchoredPosition(p); })
                     .id();
}

void OperationGuide::OnTapAnimationStart() {
    if (_currentGuideType != GuideType::GunkanNeta && _currentGuideType != GuideType::MakiNeta &&
        _currentGuideType != GuideType::MakiDeco)
        return;
    // The count stays within 0 to 4: successive taps visit the five positions in order and wrap to
    // the first, (-270, -1550).
    SetAnchoredPosition(kTapPositions[static_cast<size_t>(_tapCount)]);
    _tapCount = (_tapCount + 1) % static_cast<int>(kTapPositions.size());
}

void OperationGuide::OnHoldAnimationStart() {
    if (_currentGuideType != GuideType::GunkanNeta) return;
    SetAnchoredPosition({0, 0});
    // The next round of taps starts from the first position again.
    _tapCount = 0;
}

void OperationGuide::OnMakiNetaAnimationStart() {
    SetAnchoredPosition({0, 0});
    _tapCount = 0;
}

void OperationGuide::OnMakiDecoAnimationStart() {
    SetAnchoredPosition({0, 0});
    _tapCount = 0;
}

OperationGuide* OperationGuideAnimationEventHandler::Guide() {
    // Looked up on the first event and again whenever the reference is empty; inactive parents are
    // searched too.
    if (!_operationGuide) _operationGuide = GetComponentInParent<OperationGuide>(true);
    return _operationGuide.get();
}

void OperationGuideAnimationEventHandler::OnAnimationEvent(const rt::AnimationEvent& e) {
    OperationGuide* guide = Guide();
    if (!guide) return;
    const std::string& f = e.functionName;
    // Names must match the clips' event names exactly; an unknown one is ignored.
    if (f == "OnGuideAnimationStart") guide->OnGuideAnimationStart();
    else if (f == "OnTapAnimationStart") guide->OnTapAnimationStart();
    else if (f == "OnHoldAnimationStart") guide->OnHoldAnimationStart();
    else if (f == "OnMakiNetaAnimationStart") guide->OnMakiNetaAnimationStart();
    else if (f == "OnMakiDecoAnimationStart") guide->OnMakiDecoAnimationStart();
}

RT_REGISTER_COMPONENT(OperationGuide);
RT_REGISTER_COMPONENT(OperationGuideAnimationEventHandler);

}  // namespace sushi
