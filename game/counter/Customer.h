/*
 * Declares the guest component, whose visit is a walk through the State values with the current
 * step kept in _currentState. Input comes from several sides: the lifecycle overrides, animation
 * events, and callbacks for plates, scene changes and music beats. Three logic handlers hold the
 * order, the reactions and the coin amount, and public getters read from them. Serialized tuning
 * and locators come in through Describe, while the walking points and mode flags are plain public
 * members for other code to fill. The fainting cut-scene uses the same component on a copy, taking
 * its animator, locators and camera distances.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/app/AppConst.h"
#include "game/audio/AudioBeatMonitor.h"
#include "game/counter/ChatBalloon.h"
#include "game/counter/CustomerEffectParticles.h"
#include "game/counter/CustomerVoices.h"
#include "game/data/CoinLogicHandler.h"
#include "game/data/OrderLogicHandler.h"
#include "game/data/ReactionLogicHandler.h"
#include "game/flow/SceneStateLogic.h"
#include "game/util/BehaviourEx.h"
#include "runtime/anim/Animator.h"

namespace sushi {

class CoinGenerator;
class CounterSceneManager;

// One animal guest: walks in, sits, orders through its balloon, reacts to the plate, eats, pays
// and walks out. Most steps follow the character's animator: the customer sets triggers and
// watches which state plays.
class Customer : public BehaviourEx, public rt::AnimationEventReceiver {
public:
    using CharacterType = AppConst::CharacterType;
    using Reaction = AppConst::CharacterReaction;
    enum class State : int {
        Invalid = 0, ComingIn = 1, GoingToSeat = 2, Sitting = 3, ReadyForEating = 4, PreReaction = 5, Eating = 6,
        PostReaction = 7, Paying = 8, GoingOut = 9, Down = 10, Syncope = 11,
    };

    CharacterType characterType = CharacterType::None;  // serialized
    rt::Ref<rt::Transform> entrancePoint, exitPoint, seatPoint;
    float walkSpeed = 1;              // serialized
    float walkSpeedMultiplier = 2;    // serialized
    float downSpeedMultiplier = 0.25f;  // serialized
    rt::Ref<rt::Transform> grabLocator, headLocator, bodyLocator;  // serialized
    // One distance for each close camera of the fainting cut-scene, in camera order with the
    // ceiling camera left out. With five cameras and the ceiling at index 3, entry 3 here belongs
    // to camera 4. A missing entry falls back to 2.0 there.
    std::vector<float> syncopeCameraDistances;                     // serialized

    bool IsFirstCustomer = false;
    rt::Ref<AudioBeatMonitor> BgmBeatMonitor;
    // The member has the same name as its type, so inside the class the plain name means the
    // member and the type has to be written with its namespace. The same holds for
    // CounterSceneManager below.
    rt::Ref<sushi::CoinGenerator> CoinGenerator;
    // The cut-scene sets this on its copy only after instantiating it, so code that runs during
    // instantiation still sees false.
    bool syncopeMode = false;
    rt::Ref<sushi::CounterSceneManager> CounterSceneManager;
    bool IsRandomReactions = false;

    static constexpr float DISTANCE_FROM_SEAT_FOR_ROTATING = 2.2f;
    // Watching for a state to start gives up after this many frames.
    static constexpr int kWatchFrames = 300;

    // The entrance, exit and seat points are not listed, so they stay empty until code assigns
    // them; the same goes for the mode flags, which keep their defaults.
    static void Describe(rt::Fields<Customer>& f) {
        f.Field("characterType", &Customer::characterType)
            .Field("walkSpeed", &Customer::walkSpeed)
            .Field("walkSpeedMultiplier", &Customer::walkSpeedMultiplier)
            .Field("downSpeedMultiplier", &Customer::downSpeedMultiplier)
            .Field("grabLocator", &Customer::grabLocator)
            .Field("headLocator", &Customer::headLocator)
            .Field("bodyLocator", &Customer::bodyLocator)
            .Field("syncopeCameraDistances", &Customer::syncopeCameraDistances);
    }

    State CurrentState() const { return _currentState; }
    // The reaction handler is held by pointer and can be absent, in which case both reaction
    // getters answer Nothing instead of failing.
    Reaction PreReaction() const { return _reactionHandler ? _reactionHandler->GetPreReaction() : Reaction::Nothing; }
    Reaction PostReactionValue() const {
        return _reactionHandler ? _reactionHandler->GetProReaction() : Reaction::Nothing;
    }
    int Order() const { return _orderHandler.GetOrder(); }
    int PricedCoins() const { return _coinHandler ? _coinHandler->GetCointAmount() : 0; }
    bool HasPaid() const { return _paid; }
    // The cut-scene reads this straight after instantiating its copy, so the reference must be
    // filled by then. If it were still null, the collapse would not be triggered and that scene
    // would wait for a tap.
    rt::Animator* animator() const { return _animator.get(); }
    ChatBalloon* chatBalloon() const { return _chatBalloon.get(); }

    void OnAnimationEvent(const rt::AnimationEvent& e) override;
    // Animation events, also callable by name.
    void OnGrab();
    void OnPreBite();
    void OnBite();
    void OnIdle();
    void OnPay();
    void GotoNextState();
    // Stands a fainted customer up to pay (the cut-scene closed, or never opened).
    void ResumeAfterFainting();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetState(State next);
    void EnterState(State s);
    void OrderSushi();
    void OnSushiPlateComing(rt::GameObject* plate);
    void OnSushiPlateReserved(rt::GameObject* plate);
    void OnCurrentSceneChanged(const SceneStateLogic::OnCurrentSceneChangedEventParam& p);
    void DecideAndPrice(const SushiPlateInfo& info);
    void OnReachedInSeat();
    void OnReachedInExit();
    void TurnTowardExit();
    void Effect(CustomerEffectParticles::StateType t);
    void Voice(CustomerVoices::VoiceType t, bool stopPrevious = true, bool loop = false, float pitch = 1,
               bool echo = false);
    bool Plays(const char* stateName) const;
    void OnBeat(int count);
    // Name and callback are taken by value because a coroutine outlives the call that starts it;
    // reference parameters could dangle after the first suspension.
    rt::Routine DetectTransitionStarted(std::string name, std::function<void()> callback);
    rt::Routine DetectTransitionEnded(std::string name, std::function<void()> callback);

    State _currentState = State::Invalid;
    rt::Ref<rt::Animator> _animator;
    std::unique_ptr<ReactionLogicHandler> _reactionHandler;
    // Held by value, unlike the other two handlers, so Order() needs no null check.
    OrderLogicHandler _orderHandler;
    std::unique_ptr<CoinLogicHandler> _coinHandler;
    rt::Ref<CustomerEffectParticles> _effectParticles;
    rt::Ref<CustomerVoices> _voices;
    rt::Ref<ChatBalloon> _chatBalloon;
    rt::Ref<rt::GameObject> _servedPlate;
    float _initialWalkSpeed = 1;
    bool _isCounterSceneActive = true;
    rt::Vec3 _scaleBeforeBite{1, 1, 1};
    bool _plateTaken = false;  // a plate was served this visit
    bool _paid = false;
    int _beatListener = -1;
};

const char* EnumName(Customer::State s);

}  // namespace sushi
