/*
 * Runs a looping show by watching the kappa's animator and setting triggers on the others. Update
 * notices when the kappa enters a new state and starts or schedules the next action;
 * TriggerNextAction draws a reaction and sets the skunk, plates and sushi to match. The loop
 * continues through one delayed routine, whose delay comes from clip lengths measured on the way.
 * StartByeByeAnimations ends it for good: its flag stops both Update and TriggerNextAction.
 */
#include "game/menus/StartAnimationController.h"

#include "runtime/core/Log.h"
#include "runtime/core/Random.h"

namespace sushi {

namespace {
void Trigger(const rt::Ref<rt::Animator>& a, const char* name) {
    if (auto* animator = a.get()) animator->SetTrigger(name);
}
void Disable(const rt::Ref<rt::Animator>& a) {
    if (auto* animator = a.get()) animator->set_enabled(false);
}
void SetActive(const rt::Ref<rt::GameObject>& go, bool active) {
    if (auto* g = go.get()) g->SetActive(active);
}
}  // namespace

// The order must follow KappaReactionType from Acha on, since TriggerNextAction indexes this array
// with the reaction minus one.
void StartAnimationController::Awake() { _skunkSushiArray = {achaSushi, goodSushi, surprisingSushi}; }

StartAnimationController::State StartAnimationController::StateOf(const rt::AnimatorStateInfo& info) const {
    if (info.IsName(KAPPA_STATE_INITIAL)) return State::InitialState;
    if (info.IsName(KAPPA_STATE_DEFAULT)) return State::Default;
    if (info.IsName(KAPPA_STATE_ACTION_END)) return State::ActionEndState;
    // Any state not named above counts as an action, so moving between two such states is no
    // change for Update.
    return State::ActionState;
}

void StartAnimationController::Update() {
    if (_byebyeStarted) return;
    auto* kappa = kappaAnimator.get();
    if (!kappa) return;
    const auto info = kappa->GetCurrentAnimatorStateInfo(0);
    const State state = StateOf(info);
    // Only a change of state goes further, so each entry acts once and not on every frame.
    if (state == _currentState) return;
    const State previous = _currentState;
    _currentState = state;
    if (state == State::InitialState) {
        if (_initialStateClipLength < 0) _initialStateClipLength = info.length;
        // Only the first entry, coming from the default state, starts an action directly; later
        // ones come from the schedule.
        if (previous == State::Default) TriggerNextAction();
    } else if (state == State::ActionEndState) {
        if (_actionEndStateClipLength < 0) _actionEndStateClipLength = info.length;
        // The next action starts 0.8 seconds before the clip's end: a 2 second clip gives a delay
        // of 1.2. A clip shorter than 0.8 seconds schedules nothing here.
        const float delay = _actionEndStateClipLength - 0.8f;
        if (delay >= 0) ScheduleNextAction(delay);
        Trigger(kappaPlateAnimator2, "Nigiru1");
    }
}

StartAnimationController::KappaReactionType StartAnimationController::DrawReaction() {
    auto& bag = _kappaReactionIndices;
    // The single entry left is the one this call will draw, so it is remembered for the next
    // refill. The initial -1 matches no reaction.
    if (bag.size() == 1) _lastKappaReactionIndex = bag.front();
    if (bag.empty()) {
        // None is in the bag twice, so two of every five draws bring no reaction.
        bag = {static_cast<int>(KappaReactionType::None), static_cast<int>(KappaReactionType::Acha),
               static_cast<int>(KappaReactionType::Good), static_cast<int>(KappaReactionType::Surprised),
               static_cast<int>(KappaReactionType::None)};
        rt::Random::Shuffle(bag);
        // The new bag never opens with the reaction the last one closed with. The bag holds
        // other values, so this ends.
        while (bag.front() == _lastKappaReactionIndex) {
            bag.push_back(bag.front());
            bag.erase(bag.begin());
        }
    }
    const int drawn = bag.front();
    bag.erase(bag.begin());
    return static_cast<KappaReactionType>(drawn);
}

void StartAnimationController::TriggerNextAction() {
    if (_byebyeStarted) return;
    _kappaReaction = DrawReaction();
    if (auto* kappa = kappaAnimator.get()) {
        kappa->SetInteger("Reaction", static_cast<int>(_kappaReaction));
        kappa->SetTrigger("Action");
    }
    if (_kappaReaction != KappaReactionType::None) {
        Trigger(skunkPlateAnimator, "Nigiru");
        Trigger(skunkAnimator, "Nigiru");
    } else if (_skunkAction == SkunkActionType::BringFish) {
        Trigger(skunkAnimator, "ByeBye");
        _skunkAction = SkunkActionType::ByeBye;
    } else {
        Trigger(skunkFishAnimator, "Fish");
        Trigger(skunkAnimator, "Fish");
        _skunkAction = SkunkActionType::BringFish;
    }
    Trigger(kappaPlateAnimator, "Nigiru3");
    const int shown = static_cast<int>(_kappaReaction) - 1;  // Acha, Good, Surprised; none for None
    // Good is 2, so index 1 is shown and the other two are hidden; None gives -1, which hides all
    // three.
    for (int i = 0; i < static_cast<int>(_skunkSushiArray.size()); ++i) SetActive(_skunkSushiArray[static_cast<size_t>(i)], i == shown);
    if (_kappaReaction == KappaReactionType::None) ScheduleNextAction(_initialStateClipLength + 0.4f);
}

void StartAnimationController::ScheduleNextAction(float delay) {
    // One pending action at a time: a newer schedule replaces the older one.
    StopRoutine(_nextAction);
    _nextAction = StartRoutine(DelayedCallback(delay, [this] {
        // Cleared first, because TriggerNextAction may schedule again, and ScheduleNextAction
        // would then stop the very routine that is running this callback.
        _nextAction = {};
        TriggerNextAction();
    }));
}

void StartAnimationController::StartByeByeAnimations() {
    if (_byebyeStarted) return;
    // Set before anything else, so no new action can start once the farewell has begun.
    _byebyeStarted = true;
    StopRoutine(_nextAction);
    Trigger(kappaAnimator, "ByeBye");
    Trigger(skunkAnimator, "ByeBye");

    if (auto* kappa = kappaAnimator.get()) {
        const auto info = kappa->GetCurrentAnimatorStateInfo(0);
        // The fraction of the clip played decides which props stay. At 0.6 in the initial state,
        // the second sushi is shown, the third is hidden and the first plate's animator keeps
        // running.
        const float t = info.normalizedTime;
        if (info.IsName(KAPPA_STATE_INITIAL)) {
            if (t <= 0.13f) {
                Disable(kappaPlateAnimator);
            } else {
                SetActive(kappaSushi2, t > 0.48f);
                SetActive(kappaSushi3, t > 0.75f);
            }
            Disable(kappaPlateAnimator2);
        } else if (info.IsName(KAPPA_STATE_ACTION_END)) {
            // Past this point the second plate's animator is left to play on.
            if (t <= 0.48f) Disable(kappaPlateAnimator2);
            Disable(kappaPlateAnimator);
        } else {
            Disable(kappaPlateAnimator);
            Disable(kappaPlateAnimator2);
        }
    }

    if (_kappaReaction != KappaReactionType::None) {
        if (auto* plate = skunkPlateAnimator.get()) {
            const auto info = plate->GetCurrentAnimatorStateInfo(0);
            if (info.IsName(SKUNK_PLATE_STATE_NIGIRU)) {
                // Up to 0.18 the plate is frozen, up to 0.62 it is cancelled, and after that it
                // plays on.
                if (info.normalizedTime <= 0.18f) plate->set_enabled(false);
                else if (info.normalizedTime <= 0.62f) plate->SetTrigger("Cancel");
            }
        }
    } else if (_skunkAction == SkunkActionType::BringFish) {
        if (auto* fish = skunkFishAnimator.get()) {
            const auto info = fish->GetCurrentAnimatorStateInfo(0);
            if (info.IsName(SKUNK_FISH_STATE_SALMON) && info.normalizedTime <= 0.44f) fish->set_enabled(false);
            else fish->SetFloat("SpeedMultiplier", 2);
        }
    }
}

RT_REGISTER_COMPONENT(StartAnimationController);

}  // namespace sushi
