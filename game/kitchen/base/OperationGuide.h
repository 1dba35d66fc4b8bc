#pragma once
#include <array>
#include <map>
#include <string>

#include "game/ui/OperationGuideType.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"

namespace sushi {

// The animated hand that shows the player what to do. The first time a guide is needed it shows
// at once; after that, three seconds after the player's last touch.
class OperationGuide : public rt::Behaviour, public IOperationGuide {
public:
    using GuideType = OperationGuideType;

    rt::Ref<rt::Transform> guidePointerTransform;  // serialized: the hand's pointer
    GuideType debugTriggerGuideType = GuideType::Stop;  // serialized; a developer's aid, not read

    static void Describe(rt::Fields<OperationGuide>& f) {
        f.Field("guidePointerTransform", &OperationGuide::guidePointerTransform)
            .Field("debugTriggerGuideType", &OperationGuide::debugTriggerGuideType);
    }

    static constexpr float kGuideDelay = 3.0f;
    // The part of the slice-dragging clip before the hand starts to move.
    static constexpr float kNigiriNetaLeadIn = 0.65f;

    OperationGuide();

    // 0 the first time a type is asked for (and from then on 3); never negative.
    float DelayToShowGuide(GuideType type) override;
    void StartGuidance(GuideType type) override;
    void StopGuidance() override { StartGuidance(GuideType::Stop); }

    bool Reversed() const { return _reversed; }
    void SetReversed(bool reversed) { _reversed = reversed; }
    GuideType CurrentGuideType() const { return _currentGuideType; }
    const std::string& TriggerOf(GuideType type) const { return _triggaerNames.at(type); }
    static std::string PrefsKeyOf(GuideType type);

    // Animation events, forwarded from the animated child.
    void OnGuideAnimationStart();
    void OnTapAnimationStart();
    void OnHoldAnimationStart();
    void OnMakiNetaAnimationStart();
    void OnMakiDecoAnimationStart();

    static constexpr rt::Vec2 kTapOffset{130, -150};
    static constexpr std::array<rt::Vec2, 5> kTapPositions{
        rt::Vec2(-400, -1400) + kTapOffset, rt::Vec2(-200, -1050) + kTapOffset, rt::Vec2(0, -1400) + kTapOffset,
        rt::Vec2(200, -1050) + kTapOffset, rt::Vec2(400, -1400) + kTapOffset};

protected:
    void Awake() override;

private:
    void SetChildrenActive(bool active);
    void SetAnchoredPosition(rt::Vec2 p);
    rt::Vec2 NigiriNetaStartPosition();

    rt::Animator* _animator = nullptr;
    std::map<GuideType, std::string> _triggaerNames;
    GuideType _currentGuideType = GuideType::Stop;
    bool _reversed = false;
    bool _isChildrenActive = true;
    float _nigiriNetaInitialPositionX = 0;
    bool _nigiriNetaInitialPositionKnown = false;
    int _tapCount = 0;
    uint64_t _moveTween = 0;
};

// Sits on the guide's animated child and hands the clips' events to the guide above it.
class OperationGuideAnimationEventHandler : public rt::Behaviour, public rt::AnimationEventReceiver {
public:
    void OnAnimationEvent(const rt::AnimationEvent& e) override;

private:
    OperationGuide* Guide();
    rt::Ref<OperationGuide> _operationGuide;
};

}  // namespace sushi
