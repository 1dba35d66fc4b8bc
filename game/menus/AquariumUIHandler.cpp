/*
 * Turns pointer input into camera moves and fish catches, and leads from the tank to the kitchen
 * or back. Update runs a small state machine: the opening ends in Steady, a vertical move there
 * becomes a drag, and a release without one is a tap that goes through TryCatch and FishAt to
 * SelectFish. A catch sets _isFishSelected and a way back sets _isClosing; either one blocks
 * further catches and backs. Scene change events hide the tank while the kitchen is current and
 * bring it back afterwards.
 */
#include "game/menus/AquariumUIHandler.h"

#include "game/menus/AquariumCatchView.h"
#include "game/menus/AquariumTapRipple.h"

#include <algorithm>
#include <cmath>

#include "game/app/DeviceUtils.h"
#include "game/events/EventManager.h"
#include "game/flow/StateManager.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/menus/AquariumFish.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Layers.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Physics.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/EventSystem.h"

namespace sushi {

using ST = AppConst::SceneType;
using API = StateManager::SceneManagementAPI;

std::pair<OperationGuideType, bool> AquariumUIHandler::SwipeGuideFor(float y, float minY, float maxY) {
    // An empty or infinite range counts as the middle, so equal limits never cause a division by
    // zero.
    const float range = maxY - minY;
    // Where the camera stands between its limits, 0 at the bottom and 1 at the top.
    const float h = range > 0 && std::isfinite(range) ? (y - minY) / range : 0.5f;
    // With limits -30 and 0, y = -2 gives h of about 0.93 and the plain swipe, y = -29 about 0.03
    // and the reversed one, and y = -15 gives 0.5 and the two-way guide.
    if (h > 0.9f) return {OperationGuideType::AquariumSwipe, false};
    if (h < 0.1f) return {OperationGuideType::AquariumSwipe, true};
    return {OperationGuideType::AquariumSwipeDownUp, false};
}

float AquariumUIHandler::MoveAmount(float dy, float seconds, float dpiFactor, float moveAmountFactor) {
    // A drag of 12 pixels in 1/60 s at dpi factor 1 and move factor 0.15 gives 0.15 * 720 = 108.
    // With 0 seconds the floor of 1/120 s applies and the result is 216.
    const float dt = std::max(seconds, kMinDragSeconds);
    const float factor = dpiFactor > 0 && std::isfinite(dpiFactor) ? dpiFactor : 1.0f;
    return moveAmountFactor * (dy / dt) / factor;
}

void AquariumUIHandler::Awake() {
    _layerMaskMain = rt::LayerMask::GetMask({_layerNameMain});
    _layerMaskBlur = rt::LayerMask::GetMask({_layerNameBlur});
}

void AquariumUIHandler::OnEnable() {
    // Listening lasts only while the component is enabled; OnDisable must name the same event and
    // method to undo it.
    EventManager::Instance()->StartListeningObject(SceneStateLogic::EVENT_ON_CURRENT_SCENE_CHANGED, this,
                                                   &AquariumUIHandler::OnCurrentSceneChanged);
}

void AquariumUIHandler::OnDisable() {
    EventManager::Instance()->StopListeningObject(SceneStateLogic::EVENT_ON_CURRENT_SCENE_CHANGED, this,
                                                  &AquariumUIHandler::OnCurrentSceneChanged);
}

void AquariumUIHandler::Start() {
    UIHandlerBase::Start();
    if (rt::Button* button = backButton.get()) {
        // The listener captures a Ref and looks it up on each click, so it does not rely on a raw
        // pointer to a handler that may be gone.
        rt::Ref<AquariumUIHandler> self(this);
        button->onClick.Add([self] {
            if (auto* h = self.get()) h->OnBackButtonClicked();
        });
    }
    // Held until OnDestroy releases them, so the clips span the whole stay, including the time the
    // kitchen is in front.
    _heldClips.Hold(bgmAudioSource.get());
    _heldClips.Hold(sloshSE.get());
    if (auto* bgm = bgmAudioSource.get()) bgm->Play();
    if (auto* slosh = sloshSE.get(); slosh && !slosh->isPlaying()) slosh->Play();
}

void AquariumUIHandler::OnDestroy() { _heldClips.ReleaseAll(); }

void AquariumUIHandler::Update() {
    UIHandlerBase::Update();
    const rt::Vec2 pointer = rt::Input::mousePosition();
    const bool overUI = rt::EventSystem::current().IsPointerOverGameObject(0);
    switch (_currentState) {
        case State::InitialScrolling: {
            const rt::Animator* a = mainAnimator.get();
            // Without an opening move there is nothing to wait for.
            if (!a || !a->isActiveAndEnabled() || a->GetCurrentAnimatorStateInfo().IsName("Top")) ChangeState(State::Steady);
            break;
        }
        case State::Steady:
            if (overUI) break;
            if (rt::Input::GetMouseButtonDown(0)) {
                _beginMousePosition = pointer;
                SetLastPosition(pointer);
            } else if (rt::Input::GetMouseButton(0)) {
                // Only vertical movement starts a drag. A finger that stays put or slides sideways
                // remains in Steady, so letting go still counts as a tap.
                if (std::abs(pointer.y - _lastMousePosition.y) >= 0.001f) {
                    // MoveCamera measures from the last position and time, so it has to run before
                    // SetLastPosition overwrites them.
                    MoveCamera(pointer);
                    SetLastPosition(pointer);
                    ChangeState(State::Dragging);
                }
            } else if (rt::Input::GetMouseButtonUp(0)) {
                TryCatch(pointer);
            }
            break;
        case State::Dragging:
            if (overUI) break;
            if (rt::Input::GetMouseButton(0)) {
                MoveCamera(pointer);
                SetLastPosition(pointer);
            } else if (rt::Input::GetMouseButtonUp(0) || !rt::Input::GetMouseButton(0)) {
                // A release over the interface is skipped by the overUI check, so a button found
                // simply up also ends the drag once the pointer is clear. No catch is tried here:
                // a drag never ends as a tap.
                ChangeState(State::Steady);
            }
            break;
        case State::InertialMoving:
            if (rt::Input::GetMouseButtonDown(0)) {
                ChangeState(State::Steady);
                SetLastPosition(pointer);
            }
            break;
    }
}

void AquariumUIHandler::ChangeState(State next) {
    // Asking for the current state does nothing, so the swipe guide is not started again.
    if (next == _currentState) return;
    if (_currentState == State::InertialMoving) _accelPosY = 0;
    // Leaving the opening switches the animator off, which hands the camera over to the player's
    // drags.
    if (_currentState == State::InitialScrolling)
        if (auto* a = mainAnimator.get()) a->set_enabled(false);
    _currentState = next;
    if (next == State::Steady) StartSwipeGuide();
    if (next == State::Dragging || next == State::InertialMoving)
        StopOperationGuideCoroutineInternal(OperationGuideType::AquariumSwipe);
}

void AquariumUIHandler::SetLastPosition(rt::Vec2 position) {
    _lastMousePosition = position;
    // The drag speed is timed on the frame clock: it stays steady when the game is paused or slowed.
    _lastMouseTimestamp = rt::Time::unscaledTimeAsDouble();
}

void AquariumUIHandler::MoveCamera(rt::Vec2 position) {
    RigidbodyMover* mover = cameraMover.get();
    if (!mover) return;
    const float seconds = static_cast<float>(rt::Time::unscaledTimeAsDouble() - _lastMouseTimestamp);
    const float v = MoveAmount(position.y - _lastMousePosition.y, seconds, DeviceUtils::DpiFactor(), _moveAmountFactor);
    // A speed that is not finite is dropped here, before it can reach the mover.
    if (!std::isfinite(v)) return;
    // The sign picks the direction and the size goes in as a positive amount: a pointer going from
    // y 400 to 412 pushes the camera down.
    mover->Move(std::abs(v), v > 0 ? RigidbodyMover::MoveDirection::Down : RigidbodyMover::MoveDirection::Up);
}

void AquariumUIHandler::StartSwipeGuide() {
    RigidbodyMover* mover = cameraMover.get();
    if (!mover) return;
    const auto [type, reversed] =
        SwipeGuideFor(mover->transform()->position().y, mover->minPosition.y, mover->maxPosition.y);
    if (auto* guide = operationGuide.get()) guide->SetReversed(reversed);
    StartOperationGuideCoroutineInternal(type);
}

// Finds the fish a tap at this point would catch, or null. Only the main layer is tested, up to
// kCatchRayLength, and a hit on something that is no fish gives null as well.
AquariumFish* AquariumUIHandler::FishAt(rt::Vec2 screenPoint) const {
    const rt::Camera* camera = aquariumCamera.get();
    if (!camera || !camera->isActiveAndEnabled()) return nullptr;
    rt::RaycastHit hit;
    if (!rt::Physics::Raycast(camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}), hit, kCatchRayLength,
                              _layerMaskMain))
        return nullptr;
    if (!hit.collider) return nullptr;
    if (auto* fish = hit.collider->GetComponent<AquariumFish>()) return fish;
    // The collider may sit on a child part of the model, with the fish component further up.
    return hit.collider->GetComponentInParent<AquariumFish>();
}

void AquariumUIHandler::TryCatch(rt::Vec2 screenPoint) {
    // Every tap answers, whether it catches or not.
    if (auto* ripple = GetComponent<AquariumTapRipple>())
        if (const rt::Camera* camera = aquariumCamera.get(); camera && camera->isActiveAndEnabled() && !_isFishSelected)
            ripple->ShowAt(*camera, screenPoint, kCatchRayLength, _layerMaskMain);
    // Comes after the ripple, because SelectFish sets _isFishSelected and the ripple is not shown
    // once that is set.
    if (AquariumFish* fish = FishAt(screenPoint)) SelectFish(*fish);
}

// Prefers a wanted fish and falls back to the first other one that can be tapped. Without a wish
// the first tappable fish is returned at once.
std::optional<rt::Vec2> AquariumUIHandler::CatchableFishPoint(std::optional<SushiConfig::NigiriNetaType> wanted) const {
    const rt::Camera* camera = aquariumCamera.get();
    if (!camera || _isFishSelected || _isClosing) return std::nullopt;
    std::optional<rt::Vec2> any;
    for (AquariumFish* fish : rt::Object::FindAllOfType<AquariumFish>()) {
        if (!fish->isActiveAndEnabled() || fish->IsCaught()) continue;
        // Once a fallback is known, fish of other kinds are skipped before the projection and
        // raycast.
        if (any && wanted && fish->netaType != *wanted) continue;
        const rt::Vec3 s = camera->WorldToScreenPoint(fish->transform()->position());
        // A depth of zero or less lies behind the camera. The upper edges are exclusive: on a
        // screen 1080 wide, x = 1080 is already outside.
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= camera->pixelWidth() || s.y >= camera->pixelHeight()) continue;
        // The same raycast as a real tap must meet this very fish, so one hidden behind another is
        // not offered.
        if (FishAt({s.x, s.y}) != fish) continue;
        if (!wanted || fish->netaType == *wanted) return rt::Vec2{s.x, s.y};
        any = rt::Vec2{s.x, s.y};
    }
    return any;
}

std::optional<AutoplayTarget::Tap> AquariumUIHandler::NextAutoplayTap(const Context& context) {
    // This handler still gets scene events while the kitchen is current, so the current scene is
    // checked as well as its own. No value means the aquarium is not in play; Wait() means it is,
    // but cannot take a tap yet.
    if (StateManager::Instance()->GetCurrentScene() != ST::NigiriAquariumScene ||
        SceneStateLogicBase::SceneTypeOf(this) != ST::NigiriAquariumScene)
        return std::nullopt;
    // Taps are read only in Steady, so one offered in another state would catch nothing.
    if (_currentState != State::Steady || _isFishSelected || _isClosing) return Wait();
    std::optional<SushiConfig::NigiriNetaType> wanted;
    // Only orders from 1000 to 1999 are read as a topping: 1003 / 1000 is 1, while 2003 leaves the
    // wish empty and any fish will do.
    if (context.order / 1000 == 1) wanted = static_cast<SushiConfig::NigiriNetaType>(context.order);
    const auto point = CatchableFishPoint(wanted);
    if (!point) return Wait();
    return At(*point, "fish");
}

void AquariumUIHandler::SelectFish(AquariumFish& fish) {
    // One fish a visit, and none once the player is on the way back.
    if (_isFishSelected || _isClosing) return;
    // Set before anything else, so that a second tap or a back during the delay to the kitchen is
    // refused.
    _isFishSelected = true;
    StopOperationGuideCoroutineInternal(OperationGuideType::AquariumSwipe);
    fish.OnCaught();
    if (auto* view = aquariumCamera ? aquariumCamera->GetComponent<AquariumCatchView>() : nullptr) view->Follow(fish.transform());
    // Stored before the routine starts, so the choice is in place when the scene change is
    // requested.
    NigiriManager::Instance()->SelectedNetaType = fish.netaType;
    rt::Log::Debug("{0}: caught {1}", "AquariumUIHandler", static_cast<int>(fish.netaType));
    StartRoutine(GoToKitchenAfterDelay());
}

rt::Routine AquariumUIHandler::GoToKitchenAfterDelay() {
    co_await rt::Seconds(kSecondsToKitchen);
    if (auto* slosh = sloshSE.get(); slosh && !slosh->isPlaying()) slosh->Play();
    // Of the parameters this scene received, only the music clip is passed on, and only if there
    // was one.
    TransitionParam param;
    if (const TransitionParam* received = StateManager::Instance()->GetTransitionParam(this))
        if (auto it = received->find("BgmClip"); it != received->end()) param["BgmClip"] = it->second;
    StateManager::Instance()->Request(API::GoToNextScene, this, std::move(param));
}

void AquariumUIHandler::OnBackButtonClicked() { Back(); }

void AquariumUIHandler::OnBackKeyDown() { Back(); }

// Shared by the button and the back key. _isClosing makes a second press do nothing and stops fish
// from being caught while the scene is leaving.
void AquariumUIHandler::Back() {
    // A caught fish is already on its way to the kitchen.
    if (_isFishSelected || _isClosing) return;
    PlayUIButtonSE(true);
    StateManager::Instance()->Request(API::GoBackToPrevScene, this);
    if (auto* bgm = bgmAudioSource.get()) FadeoutBGM(bgm);
    _isClosing = true;
}

// The canvas is found through the back button, so without a button, or a canvas above it, the
// result is null and SetCanvasShown does nothing.
rt::Canvas* AquariumUIHandler::TankCanvas() const {
    const rt::Button* button = backButton.get();
    const auto* canvas = button ? button->GetComponentInParent<rt::Canvas>() : nullptr;
    return canvas ? canvas->rootCanvas() : nullptr;
}

// The tank's interface goes with its camera: its back button must not float over the kitchen.
void AquariumUIHandler::SetCanvasShown(bool shown) {
    if (rt::Canvas* canvas = TankCanvas()) canvas->set_enabled(shown);
}

// Only a return from the kitchen restores the tank; on a first arrival Start does the setup.
// Changes to other scenes are ignored.
void AquariumUIHandler::OnCurrentSceneChanged(const SceneStateLogic::OnCurrentSceneChangedEventParam& p) {
    if (p.NewCurrentScene == ST::NigiriKitchenScene) {
        if (auto* camera = aquariumCamera.get()) camera->set_enabled(false);
        SetCanvasShown(false);
        if (auto* bgm = bgmAudioSource.get()) FadeoutBGM(bgm);
    } else if (p.NewCurrentScene == ST::NigiriAquariumScene && p.OldScene == ST::NigiriKitchenScene) {
        if (auto* camera = aquariumCamera.get()) {
            camera->set_enabled(true);
            if (auto* view = camera->GetComponent<AquariumCatchView>()) view->ResetView();
        }
        SetCanvasShown(true);
        if (auto* bgm = bgmAudioSource.get()) bgm->Play();
        // Allows a new catch on this visit; until then SelectFish and Back both refuse.
        _isFishSelected = false;
    }
}

RT_REGISTER_COMPONENT(AquariumUIHandler);

}  // namespace sushi
