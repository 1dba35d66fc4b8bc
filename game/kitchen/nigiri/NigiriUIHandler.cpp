/*
 * Runs the kitchen scene as a one-way state machine: Initial, NetaCutting,
 * TransitingToNetaStacking, NetaStacking, with Closing as the early way out. Start switches the
 * stacking parts off and either places the fish or goes straight to the cut-scene; the fish's
 * replacer callback opens cutting. The done button then requests the cut-scene, and its load, a
 * load error or a timeout leads on to stacking, whichever comes first. Update polls touches and
 * progress in the two interactive phases, while ChangeState runs each phase's entry work. The
 * second done press hands a set of callbacks to FinishSushi.
 */
#include "game/kitchen/nigiri/NigiriUIHandler.h"

#include "game/kitchen/nigiri/NigiriDecorator.h"

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/flow/SceneStateLogicBase.h"
#include "game/flow/StateManager.h"
#include "game/flow/TransitionParam.h"
#include "game/kitchen/base/PouredPieces.h"
#include "game/kitchen/cutting/CutNetaOperation.h"
#include "game/kitchen/gunkan/GunkanNeta.h"
#include "game/kitchen/nigiri/CuttableReplacer.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/kitchen/nigiri/NigiriNeta.h"
#include "game/kitchen/nigiri/NigiriNetaConfig.h"
#include "game/kitchen/nigiri/NigiriNetaSpawner.h"
#include "game/kitchen/nigiri/NirigiNetaConfigReference.h"
#include "game/kitchen/nigiri/SoftbodyCuttableReplacer.h"
#include "game/kitchen/physics/SoftbodySleeper.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/input/Input.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/EventSystem.h"

namespace sushi {

using NetaType = SushiConfig::NigiriNetaType;

// Each string names its field independently of the C++ member, so renaming a member leaves the
// described name as it was, and changing a string changes the name under which the value is
// described.
void NigiriUIHandler::Describe(rt::Fields<NigiriUIHandler>& f) {
    auto base = f.template As<KitchenBaseUIHandler>();
    KitchenBaseUIHandler::Describe(base);
    f.Field("buttonBackAnimator", &NigiriUIHandler::buttonBackAnimator)
        .Field("virtualCameras", &NigiriUIHandler::virtualCameras)
        .Field("doneButtonAppearanceController", &NigiriUIHandler::doneButtonAppearanceController)
        .Field("checkButtonDelayConfig", &NigiriUIHandler::checkButtonDelayConfig)
        .Field("cutNetaOperation", &NigiriUIHandler::cutNetaOperation)
        .Field("cuttableFishParent", &NigiriUIHandler::cuttableFishParent)
        .Field("netaSpawner", &NigiriUIHandler::netaSpawner)
        .Field("syari", &NigiriUIHandler::syari)
        .Field("turnTable", &NigiriUIHandler::turnTable)
        .Field("platePrefab", &NigiriUIHandler::platePrefab)
        .Field("solver", &NigiriUIHandler::solver)
        .Field("netaLandingSE", &NigiriUIHandler::netaLandingSE)
        .Field("nigiriDecorator", &NigiriUIHandler::nigiriDecorator)
        .Field("decoSelector", &NigiriUIHandler::decoSelector)
        .Field("autoRotation", &NigiriUIHandler::autoRotation)
        .Field("operationGuide", &NigiriUIHandler::operationGuide)
        .Field("doneButton", &NigiriUIHandler::doneButton)
        .Field("backButton", &NigiriUIHandler::backButton);
}

namespace {

// Shifts along the local y axis; a negative dy lowers. Start and OnEnterNetaStacking call it with
// -50 and +50, so the turntable ends at its authored height only if each runs once.
void MoveUp(rt::Transform* t, float dy) {
    if (!t) return;
    rt::Vec3 p = t->localPosition();
    p.y += dy;
    t->set_localPosition(p);
}

void SetObjectActive(const rt::Ref<rt::GameObject>& ref, bool active) {
    if (rt::GameObject* go = ref.get()) go->SetActive(active);
}

}  // namespace

IOperationGuide* NigiriUIHandler::GetOperationGuide() { return operationGuide.get(); }

// The manager is shared and not owned by this component, so the counters and the height left by an
// earlier visit are cleared before Start begins a new one.
void NigiriUIHandler::Awake() {
    auto* manager = NigiriManager::Instance();
    manager->ClearNetaCounter();
    manager->ResetMaxSushiHeight();
    // A drag the last visit never finished must not hold this one's touches.
    manager->IsNetaDragged = false;
}

void NigiriUIHandler::OnEnable() {
    EventManager::Instance()->StartListening(AppConst::EVENT_NIGIRI_NETA_LANDING, this, &NigiriUIHandler::OnNetaLanding);
    EventManager::Instance()->StartListening(AppConst::EVENT_ASSET_BUNDLE_LOADING_ERROR, this,
                                             &NigiriUIHandler::OnSceneLoadFailed);
    // The lambda holds a Ref and checks it on each call rather than capturing a bare this, so a
    // load reported after the handler is gone does nothing.
    rt::Ref<NigiriUIHandler> self(this);
    _sceneLoadedListener = rt::SceneManager::State().sceneLoaded.Add([self](rt::Scene& scene, rt::LoadSceneMode) {
        if (NigiriUIHandler* h = self.get()) h->OnSceneLoaded(scene);
    });
}

void NigiriUIHandler::OnDisable() {
    EventManager::Instance()->StopListening(AppConst::EVENT_NIGIRI_NETA_LANDING, this, &NigiriUIHandler::OnNetaLanding);
    EventManager::Instance()->StopListening(AppConst::EVENT_ASSET_BUNDLE_LOADING_ERROR, this,
                                            &NigiriUIHandler::OnSceneLoadFailed);
    // Zero stands for no listener, so a second OnDisable without an OnEnable between them removes
    // nothing.
    if (_sceneLoadedListener) rt::SceneManager::State().sceneLoaded.Remove(_sceneLoadedListener);
    _sceneLoadedListener = 0;
}

void NigiriUIHandler::Start() {
    KitchenBaseUIHandler::Start();
    OnClick(doneButton.get(), this, &NigiriUIHandler::OnCompletionButtonClicked);
    OnClick(backButton.get(), this, &NigiriUIHandler::OnBackButtonClicked);

    // The spawner stays off until OnEnterNetaStacking, which leaves time below to give it the
    // template and offset of the chosen fish.
    if (NigiriNetaSpawner* spawner = netaSpawner.get()) spawner->set_enabled(false);
    // Lowers the turntable by 50 for the cutting phase; OnEnterNetaStacking raises it by the same
    // amount.
    MoveUp(turnTable.get(), -kTurntableDrop);

    auto* manager = NigiriManager::Instance();
    StartKitchenVisit(*manager, syari.get(), turnTable.get());

    if (auto* reference = GetComponent<NirigiNetaConfigReference>())
        _netaConfig = reference->GetNigiriNetaConfigWithFishType(manager->SelectedNetaType);
    else
        rt::Log::Error("NigiriUIHandler: the scene has no NirigiNetaConfigReference");
    NigiriNetaConfig* config = _netaConfig.get();
    if (config) {
        if (NigiriNetaSpawner* spawner = netaSpawner.get()) {
            spawner->netaTemplate = config->NetaPrefab;
            spawner->initialLocalPositionOffset = config->initialPositionOffset;
        }
        // The type is written to the template object itself, not to a spawned slice, so it has to
        // be set again on each visit for the fish chosen then.
        if (rt::GameObject* prefab = config->NetaPrefab.get())
            if (auto* neta = prefab->GetComponent<NigiriNeta>()) neta->netaType = config->netaType;
    }

    if (CutNetaOperation* cut = cutNetaOperation.get()) {
        cut->set_enabled(false);
        cut->raycastCount = kCutRaycastCount;
    }
    SetObjectActive(nigiriDecorator, false);
    SetObjectActive(decoSelector, false);
    if (UIAppearanceController* done = doneButtonAppearanceController.get()) {
        if (const CheckButtonDelayConfig* delays = checkButtonDelayConfig.get()) done->delayToShow = delays->nigiriNetaDelay;
        done->HideImmediately();
    }

    // There are three ways on from here. Without a configuration the state stays Initial and
    // _startFailed lets the back button leave; a fish with skipCutPhase goes to the cut-scene
    // without the check for cuts; any other fish is placed and its replacer callback opens
    // cutting.
    if (!config) {
        _startFailed = true;
    } else if (config->skipCutPhase) {
        GoToStacking(false);
    } else {
        PlaceFish();
    }

    // The music changes only if the transition carried a BgmClip of the expected type and the
    // scene has an AutoRotation to take it.
    if (const TransitionParam* param = StateManager::Instance()->GetTransitionParam(this))
        if (const auto* clip = ParamValue<rt::Ref<rt::AudioClip>>(*param, "BgmClip"))
            if (AutoRotation* rotation = autoRotation.get()) rotation->UpdateAudioClip(clip->get());
}

// Instantiates the caught fish under its parent and hooks OnFishReplaced to whichever replacer it
// carries. That callback is the only way from here into NetaCutting, so a missing template or
// replacer sets _startFailed, which keeps the back button usable in Initial.
void NigiriUIHandler::PlaceFish() {
    const NigiriNetaConfig* config = _netaConfig.get();
    const rt::GameObject* prefab = config ? config->CaughtFishPrefab.get() : nullptr;
    if (!prefab) {
        rt::Log::Error("NigiriUIHandler: fish {} has no caught fish template", static_cast<int>(config ? config->netaType : NetaType::None));
        _startFailed = true;
        return;
    }
    rt::GameObject* fish = rt::Instantiate(prefab, cuttableFishParent.get(), false);
    // On the kitchen's layer, where the kitchen's lights shine.
    if (rt::Transform* parent = cuttableFishParent.get()) {
        fish->set_layer(parent->gameObject()->layer());
        BehaviourEx::SetChildrenLayer(fish->transform(), fish->layer());
    }
    rt::Ref<NigiriUIHandler> self(this);
    auto onReplaced = [self] {
        if (auto* h = self.get()) h->OnFishReplaced();
    };
    // Tracks whether at least one replacer will report back. Should a fish carry both kinds, both
    // get the callback, and the second report is dropped by the state check in OnFishReplaced.
    bool told = false;
    if (auto* replacer = fish->GetComponent<CuttableReplacer>()) {
        replacer->OnReplaceCompleteCallback = onReplaced;
        told = true;
    }
    if (auto* replacer = fish->GetComponent<SoftbodyCuttableReplacer>()) {
        replacer->OnReplaceCompleteCallback = onReplaced;
        // A soft fish falls in the solver, so the solver stays on until it has rested.
        _softbodyFish = true;
        told = true;
    }
    if (!told) {
        rt::Log::Error("NigiriUIHandler: the caught fish {} has no replacer", fish->name());
        _startFailed = true;
    }
    // A fish that is not soft has no need of the solver while it falls and is cut;
    // OnEnterNetaStacking switches the solver on again for the slices.
    if (!_softbodyFish)
        if (rt::ParticleSolver* s = solver.get()) s->set_enabled(false);
}

void NigiriUIHandler::OnFishReplaced() {
    // Cutting may only open from Initial. A repeated report, or one that arrives after the player
    // has left a failed start, would otherwise pull the state back to NetaCutting.
    if (_currentState != State::Initial) return;
    // The soft fish has come to rest by now, so the solver can stop until stacking begins.
    if (_softbodyFish)
        if (rt::ParticleSolver* s = solver.get()) s->set_enabled(false);
    ChangeState(State::NetaCutting);
}

// Entry work runs once per change, since asking for the current state returns early. The order of
// states is not checked here; the callers do that before they call. There is no exit step either,
// so each entry handler ends what the phase before it left running, such as the cutting guide.
void NigiriUIHandler::ChangeState(State next) {
    if (_currentState == next) return;
    rt::Log::Debug("NigiriUIHandler: {} -> {}", static_cast<int>(_currentState), static_cast<int>(next));
    // Set before the entry handler runs, so code called from that handler already sees the new
    // state.
    _currentState = next;
    switch (next) {
        case State::Initial: break;
        case State::NetaCutting: OnEnterNetaCutting(); break;
        case State::TransitingToNetaStacking: OnEnterTransitingToNetaStacking(); break;
        case State::NetaStacking: OnEnterNetaStacking(); break;
        case State::Closing: OnEnterClosing(); break;
    }
}

void NigiriUIHandler::OnEnterNetaCutting() {
    if (CutNetaOperation* cut = cutNetaOperation.get()) cut->set_enabled(true);
    StartOperationGuideCoroutineInternal(OperationGuideType::NigiriCut);
}

// Pushes the cut-scene over the kitchen and starts the timeout beside it. The state is left
// through StartStackingFromCutScene, reached from OnSceneLoaded, OnSceneLoadFailed or
// GiveUpWaitingForCutScene.
void NigiriUIHandler::OnEnterTransitingToNetaStacking() {
    StopOperationGuideCoroutineInternal(OperationGuideType::NigiriCut);
    TransitionParam param;
    param["SceneType"] = AppConst::SceneType::NigiriKappaCutScene;
    StateManager::Instance()->Request(StateManager::SceneManagementAPI::PushScene, this, std::move(param));
    _cutSceneTimeout = StartRoutine(GiveUpWaitingForCutScene());
}

// Undoes what Start switched off: solver, spawner, decoration and selector come on, and the
// turntable returns to its height. The decoration's object is activated before its selected type
// is refreshed. The back button is animated away because OnBackButtonClicked no longer leaves from
// this state.
void NigiriUIHandler::OnEnterNetaStacking() {
    if (rt::ParticleSolver* s = solver.get()) s->set_enabled(true);
    MoveUp(turnTable.get(), kTurntableDrop);
    StartRoutine(UseDistanceFieldNextFrame());
    if (NigiriNetaSpawner* spawner = netaSpawner.get()) spawner->set_enabled(true);
    SetObjectActive(nigiriDecorator, true);
    if (rt::GameObject* deco = nigiriDecorator.get())
        if (auto* decorator = deco->GetComponent<NigiriDecorator>()) decorator->RefreshSelectedDecoType();
    SetObjectActive(decoSelector, true);
    if (rt::Animator* animator = buttonBackAnimator.get()) animator->SetBool(BOOL_NAME_HIDDEN, true);
    StartOperationGuideCoroutineInternal(OperationGuideType::NigiriNeta);
    // The done button stays blocked until a slice has landed on the rice (see UpdateStacking).
}

// Reached only from the back button, during cutting or after a failed start, so the cutting guide
// is the one routine to stop before the scene is left.
void NigiriUIHandler::OnEnterClosing() {
    StopOperationGuideCoroutineInternal(OperationGuideType::NigiriCut);
    if (OperationGuide* guide = operationGuide.get()) guide->StopGuidance();
    StateManager::Instance()->Request(StateManager::SceneManagementAPI::GoBackToPrevScene, this);
}

// Switches the turntable's collider links to the distance field one frame after the table was
// raised and the solver enabled, not within the same frame.
rt::Routine NigiriUIHandler::UseDistanceFieldNextFrame() {
    co_await rt::Frames(1);
    if (rt::Transform* table = turnTable.get())
        for (rt::ParticleColliderLink* link : table->GetComponentsInChildren<rt::ParticleColliderLink>(true))
            link->SetUseDistanceField(true);
}

// The done button passes true, so cutting cannot end until at least one cut object exists; with a
// count of 0 the state stays as it is. Start passes false for a fish that skips cutting and so
// never has a cut to count.
void NigiriUIHandler::GoToStacking(bool checkCuts) {
    if (checkCuts) {
        const CutNetaOperation* cut = cutNetaOperation.get();
        if (!cut || cut->GetCutObjectCount() <= 0) return;
    }
    ChangeState(State::TransitingToNetaStacking);
}

void NigiriUIHandler::OnSceneLoaded(rt::Scene& scene) {
    // The listener hears of other scene loads too, so the cut-scene is picked out by name.
    if (scene.name() != KAPPA_TRANSITION_SCENE) return;
    StartStackingFromCutScene();
}

void NigiriUIHandler::OnSceneLoadFailed() {
    // The loading error event is not tied to the cut-scene, so it counts only while the kitchen is
    // waiting for that scene and nothing else has started stacking yet.
    if (_currentState != State::TransitingToNetaStacking || _cutSceneHandled) return;
    rt::Log::Warning("NigiriUIHandler: the cut-scene did not load; stacking starts without it");
    StartStackingFromCutScene();
}

rt::Routine NigiriUIHandler::GiveUpWaitingForCutScene() {
    co_await rt::Seconds(kKappaSceneTimeout);
    // Cleared before going on, because StartStackingFromCutScene stops the routine behind this
    // handle, and here that would be the very routine now running.
    _cutSceneTimeout = {};
    if (_currentState != State::TransitingToNetaStacking || _cutSceneHandled) co_return;
    rt::Log::Warning("NigiriUIHandler: the cut-scene has not loaded in {} s; stacking starts without it", kKappaSceneTimeout);
    StartStackingFromCutScene();
}

// The load, the error and the timeout all end here, and the first one wins. If the scene loads
// after 3 seconds, the flag is set and the 10 second timeout is stopped; if it loads only after
// 12, stacking has already begun and the late call returns at once.
void NigiriUIHandler::StartStackingFromCutScene() {
    if (_cutSceneHandled) return;
    _cutSceneHandled = true;
    if (_cutSceneTimeout) StopRoutine(_cutSceneTimeout);
    if (CutNetaOperation* cut = cutNetaOperation.get()) cut->Complete();
    StartRoutine(StackingAfterCameraSwitch());
}

// The short wait comes before the board camera is switched off, and stacking is entered only after
// that switch, so its entry work runs with the first virtual camera already inactive.
rt::Routine NigiriUIHandler::StackingAfterCameraSwitch() {
    co_await rt::Seconds(kCameraSwitchDelay);
    if (!virtualCameras.empty()) SetObjectActive(virtualCameras.front(), false);
    if (_currentState != State::NetaStacking) ChangeState(State::NetaStacking);
}

void NigiriUIHandler::Update() {
    KitchenBaseUIHandler::Update();
    if (_currentState == State::NetaCutting) UpdateCutting();
    else if (_currentState == State::NetaStacking) UpdateStacking();
}

// Hides the done button while a finger is down and brings it back after release, but only once a
// first cut exists. The flag is brought up to date before the touches are read, so if the release
// that completes the first cut already finds a count of 1, that same release shows the button.
void NigiriUIHandler::UpdateCutting() {
    if (!_isFirstCuttingDone)
        if (const CutNetaOperation* cut = cutNetaOperation.get(); cut && cut->GetCutObjectCount() > 0)
            _isFirstCuttingDone = true;
    UIAppearanceController* done = doneButtonAppearanceController.get();
    if (rt::Input::GetMouseButtonDown(0)) {
        StopOperationGuideCoroutineInternal(OperationGuideType::NigiriCut);
        // A press on the button itself must not hide it, or the button would vanish under the
        // finger before its click is complete.
        if (_isFirstCuttingDone && done && !IsTouchOverDoneButton()) done->Hide();
    }
    if (rt::Input::GetMouseButtonUp(0)) {
        StartOperationGuideCoroutineInternal(OperationGuideType::NigiriCut);
        if (_isFirstCuttingDone && done)
            done->ShowAfterDelay(checkButtonDelayConfig ? checkButtonDelayConfig->nigiriCutDelay : 1.0f);
    }
}

void NigiriUIHandler::UpdateStacking() {
    UIAppearanceController* done = doneButtonAppearanceController.get();
    // Looks through the rice's direct children until one carries the neta tag, then latches the
    // flag so the search is not repeated each frame. The first landed slice also lifts the block
    // that OnCompletionButtonClicked put on the done button when cutting ended.
    if (!_isFirstStackingDone) {
        if (rt::Transform* rice = syari.get())
            for (int i = 0; i < rice->childCount(); ++i)
                if (rice->GetChild(i)->gameObject()->CompareTag(AppConst::TAG_NETA)) {
                    _isFirstStackingDone = true;
                    if (done) {
                        done->SetIsShowingDisabled(false);
                        done->ShowAfterDelay(checkButtonDelayConfig ? checkButtonDelayConfig->nigiriNetaDelay : -1.0f);
                    }
                    break;
                }
    }
    // Without the decoration, which otherwise does it, the done button makes way for each touch.
    const bool handleDone = !nigiriDecorator && _isFirstStackingDone && done && !_isCompleted;
    if (rt::Input::GetMouseButtonDown(0)) {
        StopOperationGuideCoroutineInternal(OperationGuideType::NigiriNeta);
        if (handleDone && !IsTouchOverDoneButton()) done->Hide();
    }
    if (rt::Input::GetMouseButtonUp(0)) {
        StartOperationGuideCoroutineInternal(OperationGuideType::NigiriNeta);
        if (handleDone) done->ShowAfterDelay();
    }
}

bool NigiriUIHandler::IsTouchOverDoneButton() const { return IsTouchOver(doneButtonAppearanceController.get()); }

// One button serves two phases: in NetaCutting it asks for the cut-scene, in NetaStacking it
// finishes the piece. Presses in other states are ignored, as are stacking presses before a slice
// has landed or after completion.
void NigiriUIHandler::OnCompletionButtonClicked() {
    // While the cut-scene is in front the state machine would refuse the kitchen's request,
    // and the plate would be made for nothing.
    if (!IsOwnSceneCurrent()) return;
    if (_currentState != State::NetaCutting && _currentState != State::NetaStacking) return;
    if (_currentState == State::NetaStacking && (!_isFirstStackingDone || _isCompleted)) return;
    PlayUIButtonSE(true);
    if (UIAppearanceController* done = doneButtonAppearanceController.get()) {
        done->HideImmediately();
        // Showing stays disabled through the cut-scene, until UpdateStacking finds the first slice
        // on the rice.
        done->SetIsShowingDisabled(true);
    }
    if (_currentState == State::NetaStacking) FinishNigiri();
    else GoToStacking(true);
}

// Leaves only from cutting or from a start that failed. During the cut-scene and stacking the
// press still sounds but changes nothing, and the device's back key follows the same rule through
// OnBackKeyDown.
void NigiriUIHandler::OnBackButtonClicked() {
    PlayUIButtonSE(true);
    if (_currentState == State::NetaCutting || (_currentState == State::Initial && _startFailed))
        ChangeState(State::Closing);
}

void NigiriUIHandler::OnBackKeyDown() { OnBackButtonClicked(); }

void NigiriUIHandler::OnNetaLanding() {
    if (rt::AudioSource* se = netaLandingSE.get()) se->Play();
}

// Fills a FinishingOrder with what is particular to nigiri and passes it to FinishSushi. The
// callbacks that need the handler hold it by Ref and check it when they run, so they do not depend
// on it still being there.
void NigiriUIHandler::FinishNigiri() {
    auto* manager = NigiriManager::Instance();
    FinishingOrder order;
    order.kitchenType = AppConst::KitchenType::Nigiri;
    order.netaEnums = {&rt::EnumTraits<NetaType>::Info()};
    order.platePrefab = platePrefab.get();
    rt::Ref<NigiriUIHandler> self(this);
    order.prepare = [self, manager] {
        NigiriUIHandler* h = self.get();
        if (!h) return;
        rt::Transform* rice = h->syari.get();
        // What the decorations poured goes onto the plate with the piece it lies on.
        if (auto* decorator = h->nigiriDecorator ? h->nigiriDecorator->GetComponent<NigiriDecorator>() : nullptr) {
            // Pouring stops before the pieces are gathered, so none is added while they are being
            // attached to the rice.
            decorator->StopDecorating();
            AttachPouredPieces(*manager, decorator->decoObjectRoot.get(), rice);
        }
        if (rice) {
            // Settled first: a slice still landing would fall through the rice once its links go.
            for (SoftbodySleeper* sleeper : rice->GetComponentsInChildren<SoftbodySleeper>(true)) sleeper->Sleep();
            for (rt::ParticleColliderLink* link : rice->GetComponentsInChildren<rt::ParticleColliderLink>(true))
                rt::Destroy(link);
        }
        // The solver goes off last, after the sleepers have settled the slices and the collider
        // links have been removed.
        if (rt::ParticleSolver* s = h->solver.get()) s->set_enabled(false);
    };
    // The rice alone stands for the whole piece, as the slices and the attached pours are its
    // children. Without a handler or rice the list is empty.
    order.sushiObjects = [self]() -> std::vector<rt::GameObject*> {
        NigiriUIHandler* h = self.get();
        rt::Transform* rice = h ? h->syari.get() : nullptr;
        if (!rice) return {};
        return {rice->gameObject()};
    };
    order.analyze = [manager](const std::vector<rt::GameObject*>& sushi) { manager->AnalyzeIngredients(sushi); };
    // Works on the plate it is given rather than on the kitchen's rice. The soft bodies there are
    // put to sleep first, then the slice and pour components are destroyed while their objects
    // stay.
    order.removeKitchenComponents = [](rt::GameObject* plate) {
        for (SoftbodySleeper* sleeper : plate->GetComponentsInChildren<SoftbodySleeper>(true)) sleeper->Sleep();
        for (NigiriNeta* neta : plate->GetComponentsInChildren<NigiriNeta>(true)) rt::Destroy(neta);
        for (GunkanNeta* poured : plate->GetComponentsInChildren<GunkanNeta>(true)) rt::Destroy(poured);
    };
    FinishSushi(*manager, order);
}

RT_REGISTER_COMPONENT(NigiriUIHandler);

}  // namespace sushi
