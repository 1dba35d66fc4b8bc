#pragma once
#include <vector>

#include "game/util/BehaviourEx.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"

namespace sushi {

// The little show behind the start screen: a kappa makes sushi and a skunk reacts to it, in a
// loop, until the start button sends both off.
class StartAnimationController : public BehaviourEx {
public:
    enum class State : int { Default = 0, InitialState = 1, ActionState = 2, ActionEndState = 3 };
    enum class KappaReactionType : int { None = 0, Acha = 1, Good = 2, Surprised = 3 };
    enum class SkunkActionType : int { BringFish = 0, ByeBye = 1 };

    rt::Ref<rt::Animator> kappaAnimator;        // serialized
    rt::Ref<rt::Animator> kappaPlateAnimator;   // serialized
    rt::Ref<rt::Animator> kappaPlateAnimator2;  // serialized
    rt::Ref<rt::Animator> skunkAnimator;        // serialized
    rt::Ref<rt::Animator> skunkPlateAnimator;   // serialized
    rt::Ref<rt::Animator> skunkFishAnimator;    // serialized
    rt::Ref<rt::GameObject> achaSushi;          // serialized; the three the skunk can receive
    rt::Ref<rt::GameObject> goodSushi;          // serialized
    rt::Ref<rt::GameObject> surprisingSushi;    // serialized
    rt::Ref<rt::GameObject> kappaSushi1;        // serialized
    rt::Ref<rt::GameObject> kappaSushi2;        // serialized
    rt::Ref<rt::GameObject> kappaSushi3;        // serialized

    static void Describe(rt::Fields<StartAnimationController>& f) {
        f.Field("kappaAnimator", &StartAnimationController::kappaAnimator)
            .Field("kappaPlateAnimator", &StartAnimationController::kappaPlateAnimator)
            .Field("kappaPlateAnimator2", &StartAnimationController::kappaPlateAnimator2)
            .Field("skunkAnimator", &StartAnimationController::skunkAnimator)
            .Field("skunkPlateAnimator", &StartAnimationController::skunkPlateAnimator)
            .Field("skunkFishAnimator", &StartAnimationController::skunkFishAnimator)
            .Field("achaSushi", &StartAnimationController::achaSushi)
            .Field("goodSushi", &StartAnimationController::goodSushi)
            .Field("surprisingSushi", &StartAnimationController::surprisingSushi)
            .Field("kappaSushi1", &StartAnimationController::kappaSushi1)
            .Field("kappaSushi2", &StartAnimationController::kappaSushi2)
            .Field("kappaSushi3", &StartAnimationController::kappaSushi3);
    }

    // Animator names.
    static constexpr const char* KAPPA_STATE_DEFAULT = "Defalut";  // spelled so in the animator
    static constexpr const char* KAPPA_STATE_INITIAL = "ST_kappa_3nigiru";
    static constexpr const char* KAPPA_STATE_ACTION_END = "ST_kappa_1nigiru";
    static constexpr const char* SKUNK_PLATE_STATE_NIGIRU = "ST_skunkPlate_nigiru";
    static constexpr const char* SKUNK_FISH_STATE_SALMON = "ST_skunkSalmon";

    // Sends both characters off and freezes the props where they are. Once.
    void StartByeByeAnimations();
    // The next reaction of the kappa and its part of the show.
    void TriggerNextAction();

    State currentState() const { return _currentState; }
    KappaReactionType kappaReaction() const { return _kappaReaction; }
    SkunkActionType skunkAction() const { return _skunkAction; }
    bool byebyeStarted() const { return _byebyeStarted; }
    const std::vector<int>& reactionBag() const { return _kappaReactionIndices; }

protected:
    void Awake() override;
    void Update() override;

private:
    State StateOf(const rt::AnimatorStateInfo& info) const;
    KappaReactionType DrawReaction();
    void ScheduleNextAction(float delay);

    std::vector<rt::Ref<rt::GameObject>> _skunkSushiArray;
    State _currentState = State::Default;
    KappaReactionType _kappaReaction = KappaReactionType::None;
    SkunkActionType _skunkAction = SkunkActionType::BringFish;
    float _initialStateClipLength = -1;
    float _actionEndStateClipLength = -1;
    bool _byebyeStarted = false;
    rt::RoutineHandle _nextAction;
    std::vector<int> _kappaReactionIndices;
    int _lastKappaReactionIndex = -1;
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::StartAnimationController::KappaReactionType,
              {{"None", 0}, {"Acha", 1}, {"Good", 2}, {"Surprised", 3}});
