/*
 * Runs one customer's visit as a state machine: walking in, sitting, ordering, judging and eating
 * a plate, paying and walking out. State changes go through SetState, and EnterState then starts
 * the animation, voice, effect or movement of the new state. The impulse for a change comes from
 * Update polling the animator, from a finished walk, from plate events or from animation events. A
 * plate is judged and priced before it is eaten, and _plateTaken then closes the visit to further
 * plates. With syncopeMode set, the same class plays the separate chain Invalid, Down, Syncope and
 * ignores plates.
 */
#include "game/counter/Customer.h"

#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "game/counter/CoinGenerator.h"
#include "game/counter/CounterSceneManager.h"
#include "game/data/SushiContainer.h"
#include "game/events/EventManager.h"
#include "game/data/SushiPlateInfo.h"
#include "game/counter/PlateTally.h"
#include "runtime/core/Application.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace sushi {

using VT = CustomerVoices::VoiceType;
using FX = CustomerEffectParticles::StateType;
using ST = AppConst::SceneType;

// The table is indexed by the numeric value of the state, so its order has to follow the enum. A
// value outside 0 to 11 reads as "Invalid" instead of running past the array.
const char* EnumName(Customer::State s) {
    static const char* names[] = {"Invalid",     "ComingIn", "GoingToSeat", "Sitting",  "ReadyForEating", "PreReaction",
                                  "Eating",      "PostReaction", "Paying",  "GoingOut", "Down",           "Syncope"};
    const int i = static_cast<int>(s);
    return i >= 0 && i <= 11 ? names[i] : "Invalid";
}

namespace {

// Angles of a rotation in degrees, each within [0, 360).
rt::Vec3 PositiveAngles(const rt::Quat& q) {
    rt::Vec3 e = rt::math::EulerAngles(q);
    for (int i = 0; i < 3; ++i) {
        // fmod keeps the sign of its input, hence the second step for negatives: -450 becomes -90
        // and then 270, while 450 becomes 90 at once.
        e[i] = std::fmod(e[i], 360.0f);
        if (e[i] < 0) e[i] += 360.0f;
    }
    return e;
}

}  // namespace

// The reaction and coin handlers are built here from characterType, so that must be set before
// Awake runs. _initialWalkSpeed keeps the speed as it was before Start multiplies it.
void Customer::Awake() {
    _animator = GetComponentInChildren<rt::Animator>(true);
    _reactionHandler = std::make_unique<ReactionLogicHandler>(characterType);
    _coinHandler = std::make_unique<CoinLogicHandler>(characterType);
    _effectParticles = GetComponent<CustomerEffectParticles>();
    _voices = GetComponent<CustomerVoices>();
    _chatBalloon = GetComponentInChildren<ChatBalloon>(true);
    _initialWalkSpeed = walkSpeed;
}

void Customer::OnEnable() {
    auto* bus = EventManager::Instance();
    bus->StartListening<rt::GameObject*>(AppConst::EVENT_ON_SUSHI_PLATE_COMING, this, &Customer::OnSushiPlateComing);
    bus->StartListening<rt::GameObject*>(AppConst::EVENT_ON_SUSHI_PLATE_SERVED, this, &Customer::OnSushiPlateReserved);
    bus->StartListeningObject(SceneStateLogic::EVENT_ON_CURRENT_SCENE_CHANGED, this, &Customer::OnCurrentSceneChanged);
}

// Mirrors OnEnable and also drops the beat listener, which SetState may have added since. -1 means
// that no listener is held, so the same id is not removed twice.
void Customer::OnDisable() {
    auto* bus = EventManager::Instance();
    bus->StopListening<rt::GameObject*>(AppConst::EVENT_ON_SUSHI_PLATE_COMING, this, &Customer::OnSushiPlateComing);
    bus->StopListening<rt::GameObject*>(AppConst::EVENT_ON_SUSHI_PLATE_SERVED, this, &Customer::OnSushiPlateReserved);
    bus->StopListeningObject(SceneStateLogic::EVENT_ON_CURRENT_SCENE_CHANGED, this, &Customer::OnCurrentSceneChanged);
    if (auto* monitor = BgmBeatMonitor.get(); monitor && _beatListener >= 0) monitor->OnBeatCallback().Remove(_beatListener);
    _beatListener = -1;
}

// The shrinking started in OnPreBite runs on the plate, a separate object, so it is cancelled here
// in case the customer goes away in mid-bite.
void Customer::OnDestroy() {
    if (auto* plate = _servedPlate.get()) rt::Tween::Cancel(plate);
}

void Customer::Start() {
    // In syncopeMode the customer stays where it was placed and in Invalid; Update moves it on
    // once the animator plays "Down".
    if (syncopeMode) return;
    if (auto* a = _animator.get()) a->SetFloat("SpeedMultiplier", walkSpeedMultiplier);
    // The animation and the movement take the same multiplier, so the steps keep pace with the
    // ground covered. Tween durations computed later use this scaled speed.
    walkSpeed *= walkSpeedMultiplier;
    // The first customer is put straight on the seat and orders at once, with no walk and no
    // sitting animation.
    if (IsFirstCustomer) {
        if (auto* seat = seatPoint.get()) transform()->SetPositionAndRotation(seat->position(), seat->rotation());
        SetState(State::ReadyForEating);
        return;
    }
    if (auto* entrance = entrancePoint.get()) {
        rt::Quat rot = entrance->rotation();
        // The penguin gets an extra quarter turn about Y; TurnTowardExit likewise treats X as its
        // forward axis, where the other characters use Z.
        if (characterType == CharacterType::Penguin) rot = rot * rt::math::Euler(rt::Vec3(0, -90, 0));
        transform()->SetPositionAndRotation(entrance->position(), rot);
    }
    SetState(State::ComingIn);
}

// False during a transition as well as without an animator, so Update moves on only when the named
// state has fully taken over from the one before.
bool Customer::Plays(const char* stateName) const {
    auto* a = _animator.get();
    return a && !a->IsInTransition() && a->GetCurrentAnimatorStateInfo().IsName(stateName);
}

// Covers the changes that depend on position or on the animation. ReadyForEating and PreReaction
// are left out because they wait for plate events, and GoingOut because it ends when the walk to
// the exit completes.
void Customer::Update() {
    switch (_currentState) {
        case State::ComingIn:
            // Assumes the customer approaches from larger x values. The walk begun in ComingIn
            // goes on through GoingToSeat; this change merely adds the turn toward the seat.
            if (transform()->localPosition().x <= DISTANCE_FROM_SEAT_FOR_ROTATING) SetState(State::GoingToSeat);
            break;
        case State::Sitting:
            if (Plays("Idle")) SetState(State::ReadyForEating);
            break;
        case State::Eating:
            if (Plays("EatEnd")) SetState(State::PostReaction);
            break;
        case State::PostReaction:
            if (Plays("Pay")) SetState(State::Paying);
            break;
        case State::Paying:
            // Any of three animation states counts as the end of paying, since the way out differs
            // with the reaction.
            if (Plays("GoOutHappy") || Plays("GoOutWalk") || Plays("PayEnd")) SetState(State::GoingOut);
            break;
        case State::Invalid:
            if (syncopeMode && Plays("Down")) SetState(State::Down);
            break;
        case State::Down:
            if (Plays("Syncope")) SetState(State::Syncope);
            break;
        default: break;
    }
}

void Customer::SetState(State next) {
    // Asking for the current state does nothing, so triggers, voices and events of a state are not
    // fired twice by repeated requests.
    if (next == _currentState) return;
    const State previous = _currentState;
    // Set before EnterState runs, so that listeners of the events sent from there already find the
    // customer in its new state.
    _currentState = next;
    // The penguin alone moves to the music, and just while it waits for its plate: the listener is
    // added on entering ReadyForEating and removed on leaving it.
    if (characterType == CharacterType::Penguin) {
        auto* monitor = BgmBeatMonitor.get();
        if (previous == State::ReadyForEating && monitor && _beatListener >= 0) {
            monitor->OnBeatCallback().Remove(_beatListener);
            _beatListener = -1;
        }
        if (next == State::ReadyForEating && monitor && _beatListener < 0) {
            // The callback holds a Ref and tests it for null instead of capturing this, because
            // the monitor may outlive the customer.
            rt::Ref<Customer> self(this);
            _beatListener = monitor->OnBeatCallback().Add([self](int count) {
                if (auto* c = self.get()) c->OnBeat(count);
            });
        }
    }
    EnterState(next);
}

void Customer::OnBeat(int count) {
    // Counts 0, 8 and 16 set the trigger; the beats between them pass unused.
    if (count % 8 == 0)
        if (auto* a = _animator.get()) a->SetTrigger("Beat");
}

// Like Voice below, this does nothing when the component is absent, so a character without effects
// or voices still goes through its states.
void Customer::Effect(FX t) {
    if (auto* fx = _effectParticles.get()) fx->SetCurrentStateType(t);
}

void Customer::Voice(VT t, bool stopPrevious, bool loop, float pitch, bool echo) {
    if (auto* v = _voices.get()) v->PlayVoice(t, stopPrevious, loop, pitch, echo);
}

void Customer::EnterState(State s) {
    rt::Animator* a = _animator.get();
    rt::Ref<Customer> self(this);
    // Wraps a member function for a tween's completion, again through a Ref tested for null, since
    // the walk may finish after the customer is gone.
    auto later = [self](void (Customer::*fn)()) {
        return [self, fn] {
            if (auto* c = self.get()) (c->*fn)();
        };
    };
    switch (s) {
        case State::ComingIn: {
            if (a) a->SetTrigger("Walk");
            // Starts the visit without a plate, so that the animation event handlers have nothing
            // to act on until one is served.
            _servedPlate.reset();
            if (auto* seat = seatPoint.get())
                rt::Tween::Move(gameObject(), seat->position(), 1)
                    .SetSpeed(walkSpeed)
                    .SetEase(rt::Ease::Linear)
                    .OnComplete(later(&Customer::OnReachedInSeat));
            // The effect and the voice wait for the animator to take up "Walk" rather than
            // starting with the trigger, which is acted on later.
            StartRoutine(DetectTransitionStarted("Walk", [self] {
                if (auto* c = self.get()) {
                    c->Effect(FX::Walking);
                    c->Voice(VT::ComingIn);
                }
            }));
            break;
        }
        case State::GoingToSeat:
            // The turn lasts a tenth longer than the remaining distance takes at walking speed:
            // for a distance of 2 and a speed of 4 that is 2 / 4 * 1.1 = 0.55.
            if (auto* seat = seatPoint.get())
                rt::Tween::Rotate(gameObject(), PositiveAngles(seat->rotation()),
                                  DISTANCE_FROM_SEAT_FOR_ROTATING / walkSpeed * 1.1f)
                    .SetEase(rt::Ease::InSine);
            break;
        case State::Sitting:
            if (a) a->SetTrigger("Sit");
            Effect(FX::None);
            StartRoutine(DetectTransitionStarted("Sit", [self] {
                if (auto* c = self.get()) c->Voice(VT::Sitting);
            }));
            break;
        case State::ReadyForEating:
            // The order is made on entering this state, so it exists before a plate is judged
            // against it. Customers who walk in and the first customer, who does not, both get
            // their order here.
            OrderSushi();
            Effect(FX::Idling);
            if (characterType == CharacterType::Pig) Voice(VT::Idling, true, true);
            break;
        case State::PreReaction:
            // Reads the reaction decided in DecideAndPrice, which OnSushiPlateComing calls before
            // it changes the state. Reactions not named here add nothing to the "PreEat" trigger
            // already set there.
            switch (PreReaction()) {
                case Reaction::Smelly:
                case Reaction::StrongSmelly:
                    if (a) a->SetTrigger("Smell");
                    StartRoutine(DetectTransitionStarted("Smell", [self] {
                        if (auto* c = self.get()) {
                            c->Effect(FX::Sniffing);
                            c->Voice(VT::Sniffing);
                        }
                    }));
                    break;
                case Reaction::Surprised:
                    if (a) a->SetTrigger("Surprised");
                    StartRoutine(DetectTransitionStarted("Surprised", [self] {
                        if (auto* c = self.get()) c->Voice(VT::Surprised);
                    }));
                    break;
                default: break;
            }
            break;
        case State::Eating:
            if (a) a->SetTrigger("Eat");
            // Waits until the blend into "Eat" is over, unlike the other cases, which start their
            // sounds as soon as the blend begins.
            StartRoutine(DetectTransitionEnded("Eat", [self] {
                if (auto* c = self.get()) {
                    c->Effect(FX::Eating);
                    c->Voice(VT::Eating);
                }
            }));
            break;
        case State::PostReaction: {
            const Reaction r = PostReactionValue();
            // Each reaction named here, apart from the blackouts, sets off its own animation, and
            // Update waits for "Pay" to follow it.
            switch (r) {
                case Reaction::Awesome:
                    if (a) a->SetTrigger("Happy");
                    Effect(FX::Happy);
                    Voice(VT::Happy);
                    break;
                case Reaction::Yummy:
                    if (a) a->SetTrigger("Good");
                    Effect(FX::Good);
                    Voice(VT::Good);
                    break;
                case Reaction::Hot:
                    if (a) a->SetTrigger("Spicy");
                    Effect(FX::Spicy);
                    Voice(VT::Spicy);
                    break;
                case Reaction::Blackout:
                case Reaction::BlackoutByHot:
                    // With the animator at speed 0, "Pay" is never reached and the customer stays
                    // in PostReaction until ResumeAfterFainting restores the speed.
                    if (a) a->speed = 0;  // frozen until the cut-scene lets go
                    break;
                default: break;
            }
            // Sent for every reaction, including those without an animation here. Listeners get
            // the enum as an int and must cast it back.
            EventManager::Instance()->TriggerEvent<int>(AppConst::EVENT_ON_CUSTOMER_POST_REACTION, static_cast<int>(r));
            break;
        }
        case State::Paying:
            switch (PostReactionValue()) {
                case Reaction::Hot:
                case Reaction::Blackout:
                    if (a) a->SetBool("IsSad", true);
                    Voice(VT::PayingSadly);
                    break;
                case Reaction::Yummy:
                    if (a) a->SetBool("IsGood", true);
                    Voice(VT::Paying);
                    break;
                case Reaction::Awesome:
                    if (a) a->SetBool("IsHappy", true);
                    Voice(VT::PayingHappily);
                    break;
                default: break;
            }
            // By now OnBite has handed the plate to SushiContainer. Letting go of it keeps
            // OnDestroy from cancelling tweens on it; _plateTaken stays set, so the customer does
            // not become ready for another.
            _servedPlate.reset();
            Effect(FX::Paying);
            break;
        case State::GoingOut:
            // A delighted customer leaves with the "Happy" trigger, and IsHappy, set while paying,
            // is cleared again; the others leave with "Walk".
            if (PostReactionValue() == Reaction::Awesome) {
                if (a) {
                    a->SetTrigger("Happy");
                    a->SetBool("IsHappy", false);
                }
            } else if (a) {
                a->SetTrigger("Walk");
            }
            TurnTowardExit();
            if (auto* exit = exitPoint.get())
                rt::Tween::Move(gameObject(), exit->position(), 1)
                    .SetSpeed(walkSpeed)
                    .SetEase(rt::Ease::InSine)
                    .OnComplete(later(&Customer::OnReachedInExit));
            Effect(FX::None);
            // Sent when the customer sets off, not when it is gone: the object lives on until
            // OnReachedInExit.
            EventManager::Instance()->TriggerEvent(AppConst::EVENT_ON_CUSTOMER_START_GO_OUT);
            break;
        case State::Down:
            if (a) a->SetFloat("DownMultiplier", downSpeedMultiplier);
            // The pitch follows the speed of the fall: a multiplier of 0.5 gives 0.75, so a slowed
            // animation comes with a deeper voice.
            Voice(VT::Down, true, false, downSpeedMultiplier * 1.5f, true);
            Effect(FX::Down);
            break;
        case State::Syncope:
            Voice(VT::Syncope, true, false, 1, true);
            Effect(FX::Syncope);
            // Uses the same event as PostReaction, so listeners have to tell the two apart by the
            // value Syncope.
            EventManager::Instance()->TriggerEvent<int>(AppConst::EVENT_ON_CUSTOMER_POST_REACTION,
                                                        static_cast<int>(Reaction::Syncope));
            break;
        case State::Invalid: break;
    }
}

// Finds the rotation that carries the character's forward axis onto the direction of the exit. For
// an exit straight along +X, a Z-facing character turns 90 degrees about Y, while the penguin
// needs no turn.
void Customer::TurnTowardExit() {
    auto* exit = exitPoint.get();
    if (!exit) return;
    rt::Vec3 dir = exit->position() - transform()->position();
    // Normalizing a vector of length zero would give NaN, so a customer already at the exit gets a
    // zero direction and, below, the identity rotation.
    dir = glm::length(dir) < 0.00001f ? rt::Vec3(0, 0, 0) : glm::normalize(dir);
    const rt::Vec3 axis = characterType == CharacterType::Penguin ? rt::Vec3(1, 0, 0) : rt::Vec3(0, 0, 1);
    const rt::Quat turn = glm::length(dir) > 0 ? glm::rotation(axis, dir) : rt::Quat(1, 0, 0, 0);
    // Takes half the time that the seat distance needs at walking speed: a distance of 2 at a
    // speed of 4 gives 0.25. The turn overlaps the walk to the exit.
    rt::Tween::Rotate(gameObject(), PositiveAngles(turn), DISTANCE_FROM_SEAT_FOR_ROTATING / walkSpeed * 0.5f)
        .SetEase(rt::Ease::InSine);
}

void Customer::OnReachedInSeat() {
    // ComingIn is accepted too, because the walk may finish before Update has noticed the turning
    // distance. In a later state the arrival is ignored, so the customer is not sent back to
    // Sitting.
    if (_currentState == State::ComingIn || _currentState == State::GoingToSeat) SetState(State::Sitting);
}

void Customer::OnReachedInExit() { rt::Destroy(gameObject()); }

void Customer::OrderSushi() {
    _orderHandler.InitOrder();
    const int order = _orderHandler.GetOrder();
    if (auto* balloon = _chatBalloon.get()) {
        if (auto* manager = CounterSceneManager.get()) {
            balloon->NetaIcon = manager->GetNetaIconWithNetaId(order);
            // The thousands of an order id give the kitchen: 2003 / 1000 is 2 in integer division.
            // The whole id selects the other icon.
            balloon->KitchenIcon = manager->GetKitchenIconWithKitchenType(order / 1000);
        }
        balloon->SetOrderId(order);
        balloon->bgmBeatMonitor = BgmBeatMonitor;
        balloon->Show();
    }
    rt::Log::Debug("Customer: {} orders {}", EnumName(characterType), order);
    // Sent even when there is no balloon to show the order, so the rest of the game is not held up
    // by it.
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_ON_CUSTOMER_ORDER);
}

void Customer::DecideAndPrice(const SushiPlateInfo& info) {
    // The reaction has to come first, as the price is calculated from both of its parts.
    _reactionHandler->DetermineReaction(_orderHandler.GetOrder(), info);
    _coinHandler->Calc(info.netaAndCount.map(), _reactionHandler->GetPreReaction(), _reactionHandler->GetProReaction());
    if (rt::CommandLine::Has("autoplay")) {
        // The bot's record of what it served: the economy simulator's plates are checked against it.
        std::string pieces;
        // Joins the pieces as id and count: two of 1001 and one of 1003 give "1001x2,1003x1".
        for (const auto& [id, count] : info.netaAndCount.map()) pieces += (pieces.empty() ? "" : ",") + fmt::format("{}x{}", id, count);
        const bool standIn = info.gameObject() && info.gameObject()->GetComponent<StandInPlate>();
        fmt::print("autoplay: plate {} order {} pieces {} height {:.2f} reaction {}/{} coins {}\n",
                   standIn ? std::string("StandIn") : EnumName(info.kitchenType), _orderHandler.GetOrder(),
                   pieces.empty() ? std::string("none") : pieces, info.sushiHeight, EnumName(_reactionHandler->GetPreReaction()),
                   EnumName(_reactionHandler->GetProReaction()), _coinHandler->GetCointAmount());
    }
}

void Customer::OnSushiPlateComing(rt::GameObject* plate) {
    if (syncopeMode || !plate) return;
    const auto* info = plate->GetComponent<SushiPlateInfo>();
    if (!info) {
        rt::Log::Warning("Customer: {} came without a plate record; ignored", plate->name());
        return;
    }
    // The plate of this visit is settled once it is on its way to being eaten.
    if (_plateTaken) {
        rt::Log::Warning("Customer: {} is already eating; {} passes by", EnumName(characterType), plate->name());
        return;
    }
    // The plate is judged as it approaches, before the state changes, because entering PreReaction
    // reads the result straight away.
    DecideAndPrice(*info);
    if (auto* a = _animator.get()) a->SetTrigger("PreEat");
    if (_currentState == State::ReadyForEating) SetState(State::PreReaction);
}

void Customer::OnSushiPlateReserved(rt::GameObject* plate) {
    if (syncopeMode || !plate) return;
    const auto* info = plate->GetComponent<SushiPlateInfo>();
    if (!info) {
        rt::Log::Warning("Customer: {} was served without a plate record; ignored", plate->name());
        return;
    }
    // Only a seated customer that has ordered can eat: one still walking in would skip its order.
    if (_currentState != State::ReadyForEating && _currentState != State::PreReaction && !_plateTaken) {
        rt::Log::Warning("Customer: {} was served {} while {}; not seated yet, ignored", EnumName(characterType),
                         plate->name(), EnumName(_currentState));
        return;
    }
    if (_plateTaken || _currentState >= State::Eating) {
        rt::Log::Warning("Customer: {} was served {} while {}; one plate a visit, ignored", EnumName(characterType),
                         plate->name(), EnumName(_currentState));
        return;
    }
    // A plate that skipped the coming sensor is judged now, so it is never eaten unpriced.
    if (!_reactionHandler->IsReactionFixed()) DecideAndPrice(*info);
    // From here on further plates are refused, and OnPay is allowed to pay. It is set together
    // with _servedPlate before Eating begins, as the animation events of that state work on the
    // plate.
    _plateTaken = true;
    _servedPlate = plate;
    // The nigiri path comes back through the aquarium, not the completion scene: the order is
    // settled once the plate is here, whichever way it came.
    if (auto* b = _chatBalloon.get(); b && b->gameObject()->activeSelf()) b->Hide();
    SetState(State::Eating);
}

// Hands the events placed in the animation clips to their methods. The names must match those in
// the clips exactly; an unknown name is ignored without a message.
void Customer::OnAnimationEvent(const rt::AnimationEvent& e) {
    const std::string& f = e.functionName;
    if (f == "OnGrab") OnGrab();
    else if (f == "OnPreBite") OnPreBite();
    else if (f == "OnBite") OnBite();
    else if (f == "OnIdle") OnIdle();
    else if (f == "OnPay") OnPay();
    else if (f == "GotoNextState") GotoNextState();
}

void Customer::OnGrab() {
    rt::GameObject* plate = _servedPlate.get();
    rt::Transform* hand = grabLocator.get();
    if (!plate || !hand) return;
    plate->transform()->SetParent(hand, false);
    // Zero position and identity rotation relative to the hand put the plate exactly on the grab
    // point, so that it follows the arm.
    plate->transform()->set_localPosition(rt::Vec3(0, 0, 0));
    plate->transform()->set_localRotation(rt::Quat(1, 0, 0, 0));
    // The first child is hidden while the plate is in the hand; OnBite shows it again before the
    // plate is stored.
    if (plate->transform()->childCount() > 0) plate->transform()->GetChild(0)->gameObject()->SetActive(false);
}

void Customer::OnPreBite() {
    rt::GameObject* plate = _servedPlate.get();
    if (!plate) return;
    // OnBite restores this scale, so this event has to come before it. The plate shrinks to 30
    // percent, for example from 2 to 0.6.
    _scaleBeforeBite = plate->transform()->localScale();
    rt::Tween::Scale(plate, _scaleBeforeBite * 0.3f, 0.2f).SetEase(rt::Ease::Linear);
}

void Customer::OnBite() {
    rt::GameObject* plate = _servedPlate.get();
    if (!plate) return;
    // The shrinking has to stop before the scale is restored, or its next step would overwrite the
    // restored value.
    rt::Tween::Cancel(plate);
    plate->transform()->SetPositionAndRotation(rt::Vec3(0, 0, 0), rt::Quat(1, 0, 0, 0));
    plate->transform()->set_localScale(_scaleBeforeBite);
    if (plate->transform()->childCount() > 0) plate->transform()->GetChild(0)->gameObject()->SetActive(true);
    // Nothing is destroyed: the plate is put back to its original size, switched off and kept in
    // SushiContainer as eaten.
    plate->SetActive(false);
    SushiContainer::Instance()->AddEatenSushi(plate);
}

void Customer::OnIdle() {
    // Silent while a kitchen is in front. Passing false for stopPrevious lets a voice that is
    // already playing finish.
    if (_isCounterSceneActive) Voice(VT::Idling, false);
}

void Customer::OnPay() {
    // Pays at most once, however often the clip fires the event, and not at all if no plate was
    // taken.
    if (_paid || !_coinHandler || !_plateTaken) return;
    _paid = true;
    _coinHandler->GetCoin(true);
    const int amount = _coinHandler->GetCointAmount();
    rt::Log::Debug("Customer: {} pays {}", EnumName(characterType), amount);
    if (auto* coins = CoinGenerator.get())
        coins->GenerateCoinOfAmount(amount);
    else
        rt::Log::Warning("Customer: {} has no coin shower; {} coins go nowhere", EnumName(characterType), amount);
}

// Lets an animation clip push the visit on by one step, next to the polling in Update; whichever
// comes second finds the state already changed.
void Customer::GotoNextState() {
    State next = State::Invalid;
    switch (_currentState) {
        case State::ComingIn: case State::GoingToSeat: case State::Sitting: case State::ReadyForEating:
        case State::PreReaction: case State::Eating: case State::PostReaction: case State::Paying:
            // Adding one relies on the enum order, as from Paying (8) to GoingOut (9). GoingOut
            // itself is not listed, because the value after it is Down, which belongs to the
            // fainting chain.
            next = static_cast<State>(static_cast<int>(_currentState) + 1);
            break;
        case State::Invalid:
            if (syncopeMode) next = State::Down;
            break;
        case State::Down: next = State::Syncope; break;
        default: break;
    }
    if (next == State::Invalid) {
        rt::Log::Warning("Customer: no state follows {}; stays", EnumName(_currentState));
        return;
    }
    SetState(next);
}

// Keeps the customer quiet while the player is in a kitchen and lets it speak again on the return.
// CompleteScene counts only as a place to come back from, since the counter is not left for it
// directly.
void Customer::OnCurrentSceneChanged(const SceneStateLogic::OnCurrentSceneChangedEventParam& p) {
    const bool toKitchen = p.NewCurrentScene == ST::NigiriAquariumScene || p.NewCurrentScene == ST::GunkanKitchenScene ||
                           p.NewCurrentScene == ST::MakiKitchenScene;
    const bool fromKitchen = p.OldScene == ST::NigiriAquariumScene || p.OldScene == ST::GunkanKitchenScene ||
                             p.OldScene == ST::MakiKitchenScene || p.OldScene == ST::CompleteScene;
    if (p.OldScene == ST::CounterScene && toKitchen) {
        if (auto* v = _voices.get()) v->StopVoice(true);
        _isCounterSceneActive = false;
    } else if (fromKitchen && p.NewCurrentScene == ST::CounterScene) {
        _isCounterSceneActive = true;
        Voice(VT::Idling);
        // Coming back from the completion scene means the order was filled, so the balloon goes.
        // Coming straight back from a kitchen leaves it up, as the order may still be open.
        if (p.OldScene == ST::CompleteScene)
            if (auto* b = _chatBalloon.get()) b->Hide();
    }
    // The customer waiting at the counter resumes here; one in syncopeMode belongs to the
    // cut-scene itself and is left alone.
    if (p.OldScene == ST::CustomerSyncopeCutScene && !syncopeMode) ResumeAfterFainting();
}

// Undoes the freeze from PostReaction and asks for "Pay"; once Update sees that animation, the
// visit goes on to Paying as usual.
void Customer::ResumeAfterFainting() {
    if (auto* a = _animator.get()) {
        a->speed = 1;
        a->SetTrigger("Pay");
    }
}

// Calls back as soon as the named state is playing or being blended into. After kWatchFrames
// frames it gives up without calling back. The name and the callback are taken by value because
// the coroutine outlives the call that started it.
rt::Routine Customer::DetectTransitionStarted(std::string name, std::function<void()> callback) {
    for (int frame = 0; frame < kWatchFrames; ++frame) {
        co_await rt::EndOfFrame();
        rt::Animator* a = _animator.get();
        if (!a) co_return;
        // During a blend the current state is still the old one, so the next state is examined to
        // catch the start.
        const auto info = a->IsInTransition() ? a->GetNextAnimatorStateInfo() : a->GetCurrentAnimatorStateInfo();
        if (info.IsName(name)) {
            callback();
            co_return;
        }
    }
}

// Calls back once the named state plays with no blend in progress. There is no frame limit: it
// runs until that happens or the animator is gone.
rt::Routine Customer::DetectTransitionEnded(std::string name, std::function<void()> callback) {
    for (int frame = 0;; ++frame) {
        co_await rt::EndOfFrame();
        // After kWatchFrames frames it looks on even frames only, which halves the cost of a long
        // wait; with a limit of 300, frames 301 and 303 are skipped.
        if (frame >= kWatchFrames && frame % 2) continue;
        rt::Animator* a = _animator.get();
        if (!a) co_return;
        if (!a->IsInTransition() && a->GetCurrentAnimatorStateInfo().IsName(name)) {
            callback();
            co_return;
        }
    }
}

RT_REGISTER_COMPONENT(Customer);

}  // namespace sushi
