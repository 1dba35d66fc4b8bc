/*
 * Drives one visit to the roll kitchen as a state machine: choosing toppings, rolling the mat,
 * cutting, decorating, then handing the slices over or going back. Update runs the handler of the
 * current state, while the done button, the mat's animator and events, and the cutting callback
 * move the visit forward. MakiManager carries the roll size, the body and the kept slices from one
 * step to the next. The spawner is destroyed when cutting starts and the cutter when decorating
 * starts, so references are looked up and checked again before use.
 */
#include "game/kitchen/maki/MakiUIHandler.h"

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/flow/SceneStateLogicBase.h"
#include "game/flow/StateManager.h"
#include "game/flow/TransitionParam.h"
#include "game/kitchen/cutting/CutNetaOperation.h"
#include "game/kitchen/maki/CameraProjectionChange.h"
#include "game/kitchen/maki/MakiDeco.h"
#include "game/kitchen/maki/MakiDecorator.h"
#include "game/kitchen/maki/MakiManager.h"
#include "game/kitchen/maki/MakiNeta.h"
#include "game/kitchen/maki/MakiNetaImmobilizer.h"
#include "game/kitchen/maki/MakiNetaSpawner.h"
#include "runtime/anim/Tween.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/geometry/CutFaceUvMapper.h"
#include "runtime/geometry/MeshSplitter.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Image.h"

namespace sushi {

using Size = MakiManager::MakiBaseSize;
using Part = MakiManager::PartType;

// The strings are the keys of the serialized fields, so renaming a member must not change its
// string. The base class adds its own fields first.
void MakiUIHandler::Describe(rt::Fields<MakiUIHandler>& f) {
    auto base = f.template As<KitchenBaseUIHandler>();
    KitchenBaseUIHandler::Describe(base);
    f.Field("platePrefab", &MakiUIHandler::platePrefab)
        .Field("virtualCameras", &MakiUIHandler::virtualCameras)
        .Field("cameraProjectionChange", &MakiUIHandler::cameraProjectionChange)
        .Field("makisuAnimator", &MakiUIHandler::makisuAnimator)
        .Field("makisuRenderer", &MakiUIHandler::makisuRenderer)
        .Field("makisuSE", &MakiUIHandler::makisuSE)
        .Field("doneButtonAppearanceController", &MakiUIHandler::doneButtonAppearanceController)
        .Field("checkButtonDelayConfig", &MakiUIHandler::checkButtonDelayConfig)
        .Field("cutNetaOperation", &MakiUIHandler::cutNetaOperation)
        .Field("makiNetaSpawner", &MakiUIHandler::makiNetaSpawner)
        .Field("makiDecorator", &MakiUIHandler::makiDecorator)
        .Field("turnTable", &MakiUIHandler::turnTable)
        .Field("autoRotation", &MakiUIHandler::autoRotation)
        .Field("decoMeshes", &MakiUIHandler::decoMeshes)
        .Field("netaSelector", &MakiUIHandler::netaSelector)
        .Field("decoSelector", &MakiUIHandler::decoSelector)
        .Field("photoNetaButton", &MakiUIHandler::photoNetaButton)
        .Field("photoNetaTextureOverlay", &MakiUIHandler::photoNetaTextureOverlay)
        .Field("photoNetaIconMask", &MakiUIHandler::photoNetaIconMask)
        .Field("photoNetaIconOutline", &MakiUIHandler::photoNetaIconOutline)
        .Field("operationGuide", &MakiUIHandler::operationGuide)
        .Field("buttonBackAnimator", &MakiUIHandler::buttonBackAnimator)
        .Field("syariCenterHoleCap", &MakiUIHandler::syariCenterHoleCap)
        .Field("doneButton", &MakiUIHandler::doneButton)
        .Field("backButton", &MakiUIHandler::backButton);
}

namespace {

void SetObjectActive(const rt::Ref<rt::GameObject>& ref, bool active) {
    if (rt::GameObject* go = ref.get()) go->SetActive(active);
}

const char* RollTrigger(Size size) {
    switch (size) {
        case Size::Small: return "RollUpS";
        case Size::Medium: return "RollUpM";
        case Size::Large: return "RollUpL";
    }
    // Reached only by a value outside the enum, which then rolls as the smallest size.
    return "RollUpS";
}

}  // namespace

// The caller picks the delay by pointer to member. The fallback stands in for a missing config
// only; a field set to zero is returned as zero.
float MakiUIHandler::Delay(float CheckButtonDelayConfig::*field, float fallback) const {
    const CheckButtonDelayConfig* config = checkButtonDelayConfig.get();
    return config ? config->*field : fallback;
}

void MakiUIHandler::Awake() {
    auto* manager = MakiManager::Instance();
    manager->ClearNetaCounter();
    manager->ResetMaxSushiHeight();
    // Last visit's body and slices died with their scene; this visit starts without them.
    manager->ResetVisit();
    // The manager gets the overlay, mask and outline here, ahead of Start, where
    // UpdatePhotoNetaIcon asks it for the finished icon.
    manager->PhotoNetaOverlay = photoNetaTextureOverlay;
    manager->PhotoNetaMask = photoNetaIconMask;
    manager->PhotoNetaIconOutline = photoNetaIconOutline;
}

// Each registration here has its match in OnDisable with the same event, object and method. Keep
// the two in step, or the event manager is left with a listener for a disabled handler.
void MakiUIHandler::OnEnable() {
    EventManager::Instance()->StartListening(AppConst::EVENT_ON_MAKISU_GET_MAX_HEIGHT_WHILE_ROLL_UP, this,
                                             &MakiUIHandler::OnMakisuGetMaxHeightWhileRollUp);
    EventManager::Instance()->StartListening(AppConst::EVENT_ON_MAKISU_GET_MAX_HEIGHT_WHILE_ROLL_OUT, this,
                                             &MakiUIHandler::OnMakisuGetMaxHeightWhileRollOut);
}

void MakiUIHandler::OnDisable() {
    EventManager::Instance()->StopListening(AppConst::EVENT_ON_MAKISU_GET_MAX_HEIGHT_WHILE_ROLL_UP, this,
                                            &MakiUIHandler::OnMakisuGetMaxHeightWhileRollUp);
    EventManager::Instance()->StopListening(AppConst::EVENT_ON_MAKISU_GET_MAX_HEIGHT_WHILE_ROLL_OUT, this,
                                            &MakiUIHandler::OnMakisuGetMaxHeightWhileRollOut);
}

void MakiUIHandler::Start() {
    KitchenBaseUIHandler::Start();
    OnClick(doneButton.get(), this, &MakiUIHandler::OnCompletionButtonClicked);
    OnClick(backButton.get(), this, &MakiUIHandler::OnBackButtonClicked);

    auto* manager = MakiManager::Instance();
    StartKitchenVisit(*manager, nullptr, turnTable ? turnTable->transform() : nullptr);
    // The decorator is switched off before its object is deactivated; StartDecorating undoes this
    // in the opposite order, object first.
    if (MakiDecorator* decorator = Decorator()) decorator->SetDecoEnabled(false);
    SetObjectActive(makiDecorator, false);
    SetObjectActive(decoSelector, false);
    SetObjectActive(turnTable, false);
    if (CutNetaOperation* cut = cutNetaOperation.get()) cut->set_enabled(false);
    if (UIAppearanceController* done = doneButtonAppearanceController.get()) {
        done->delayToShow = Delay(&CheckButtonDelayConfig::makiNetaDelay, 1.5f);
        // The button stays hidden until UpdateNetaSelecting sees the first topping in place.
        done->HideImmediately();
    }
    UpdatePhotoNetaIcon();

    // The clip is optional: without transition parameters, a BgmClip entry or a rotation object,
    // the audio clip is left as it was.
    if (const TransitionParam* param = StateManager::Instance()->GetTransitionParam(this))
        if (const auto* clip = ParamValue<rt::Ref<rt::AudioClip>>(*param, "BgmClip"))
            if (AutoRotation* rotation = autoRotation.get()) rotation->UpdateAudioClip(clip->get());

    StartRoutine(StartSequence());
}

rt::Routine MakiUIHandler::StartSequence() {
    co_await rt::Frames(1);
    // The cameras are switched off in list order as the visit advances: the first here, the second
    // when cutting starts, the third when decorating starts. A shorter list just skips the later
    // steps.
    if (!virtualCameras.empty()) SetObjectActive(virtualCameras[0], false);
    co_await rt::Seconds(1.0f);
    // Going back during the wait has already set Closing, and that must not be overwritten by the
    // selecting state.
    if (_currentState == State::Default) SetCurrentState(State::NetaSelecting);
}

// Runs the entry actions of a state once, since asking for the current state again returns early.
// Rolling and closing assign _currentState directly and so pass through neither the log nor this
// switch; an entry action added here for them would not run.
void MakiUIHandler::SetCurrentState(State next) {
    if (_currentState == next) return;
    rt::Log::Debug("MakiUIHandler: {} -> {}", static_cast<int>(_currentState), static_cast<int>(next));
    _currentState = next;
    switch (next) {
        case State::NetaSelecting: StartAddNetaOperationGuideCoroutine(); break;
        case State::Cutting:
            StartCutOperationGuideCoroutine();
            if (rt::Animator* back = buttonBackAnimator.get()) back->SetBool(BOOL_NAME_HIDDEN, true);
            break;
        case State::Decorating:
            StopCutOperationGuideCoroutine();
            StartDecoOperationGuideCoroutine();
            break;
        default: break;
    }
}

void MakiUIHandler::Update() {
    KitchenBaseUIHandler::Update();
    switch (_currentState) {
        case State::NetaSelecting: UpdateNetaSelecting(); break;
        case State::MakisuRolling: UpdateMakisuRolling(); break;
        case State::Cutting: UpdateCutting(); break;
        case State::Decorating: UpdateDecorating(); break;
        default: break;
    }
}

void MakiUIHandler::UpdateNetaSelecting() {
    MakiNetaSpawner* spawner = makiNetaSpawner.get();
    UIAppearanceController* done = doneButtonAppearanceController.get();
    const float delay = Delay(&CheckButtonDelayConfig::makiNetaDelay, 1.5f);
    // This flag is set once and never cleared here, so the button's first appearance is triggered
    // a single time; afterwards presses and releases hide and show it.
    if (!_isNetaSpawned) {
        if (spawner && spawner->IsNetaOnSyari()) {
            _isNetaSpawned = true;
            if (done) done->ShowAfterDelay(delay);
        }
    } else if (spawner && spawner->NetaCount() >= MakiNetaSpawner::_maxNumberOfNeta) {
        // Repeats every frame while the count is at the limit, so a guide restarted by a release
        // further down is stopped again on the next frame.
        if (done) done->MoveToCenter();
        StopAddNetaOperationGuideCoroutine();
    }
    if (rt::Input::GetMouseButtonDown(0)) {
        StopAddNetaOperationGuideCoroutine();
        // A press on the button itself must not hide it, or it would vanish before its click could
        // complete.
        if (_isNetaSpawned && done && !IsTouchOverDoneButton()) done->Hide();
    }
    if (rt::Input::GetMouseButtonUp(0)) {
        StartAddNetaOperationGuideCoroutine();
        if (_isNetaSpawned && done) done->ShowAfterDelay(delay);
    }
}

void MakiUIHandler::UpdateMakisuRolling() {
    rt::Animator* animator = makisuAnimator.get();
    // The trigger is retried first. While it is still pending, the Done test below is skipped, so
    // cutting cannot begin before this roll was triggered.
    if (_rollTriggerPending) TryRollTrigger();
    if (animator && !_rollTriggerPending && animator->GetCurrentAnimatorStateInfo(0).IsName("Done")) {
        StartCutting();
        return;
    }
    // The spawner follows the mat's bounds only while the mat rises;
    // OnMakisuGetMaxHeightWhileRollUp clears the flag at the top.
    if (_makisuRollingUp)
        if (MakiNetaSpawner* spawner = makiNetaSpawner.get())
            if (const rt::Renderer* renderer = makisuRenderer.get()) spawner->OnRollingUp(renderer->bounds());
}

void MakiUIHandler::UpdateCutting() {
    const CutNetaOperation* cut = cutNetaOperation.get();
    // The cutter is off during the first second and again after the last permitted cut. In both
    // periods a release neither restarts the guide nor schedules the button, while a press still
    // stops the guide.
    const bool cutting = cut && cut->enabled();
    UIAppearanceController* done = doneButtonAppearanceController.get();
    if (rt::Input::GetMouseButtonDown(0)) {
        StopCutOperationGuideCoroutine();
        // The button hides only for presses outside the interface, so pressing the button leaves
        // it in place for its click.
        if (cutting && _isFirstCuttingDone && done && !rt::EventSystem::current().IsPointerOverGameObject()) done->Hide();
    }
    if (rt::Input::GetMouseButtonUp(0) && cutting) {
        StartCutOperationGuideCoroutine();
        if (_isFirstCuttingDone && done) done->ShowAfterDelay(Delay(&CheckButtonDelayConfig::makiCutDelay, 1.0f));
    }
}

void MakiUIHandler::UpdateDecorating() {
    if (rt::Input::GetMouseButtonDown(0)) StopDecoOperationGuideCoroutine();
    if (rt::Input::GetMouseButtonUp(0)) StartDecoOperationGuideCoroutine();
}

bool MakiUIHandler::IsTouchOverDoneButton() const {
    const UIAppearanceController* done = doneButtonAppearanceController.get();
    return done && rt::EventSystem::current().IsPointerOverObject(rt::Input::mousePosition(), done->gameObject(), true);
}

bool MakiUIHandler::IsOwnSceneCurrent() const {
    const auto own = SceneStateLogicBase::SceneTypeOf(this);
    // Invalid is ruled out first, so a handler whose scene has no type cannot match a current
    // scene that is Invalid too.
    return own != AppConst::SceneType::Invalid && own == StateManager::Instance()->GetCurrentScene();
}

void MakiUIHandler::OnCompletionButtonClicked() {
    PlayUIButtonSE(true);
    if (UIAppearanceController* done = doneButtonAppearanceController.get()) {
        // Showing is disabled as well as hidden, to keep the button away during the change of
        // step. OnCuttingDone lifts this at the first cut, and ShowDoneButtonForDecorating after
        // the move to decorating.
        done->HideImmediately();
        done->SetIsShowingDisabled(true);
    }
    switch (_currentState) {
        case State::NetaSelecting:
            StartMakisuRolling();
            StopAddNetaOperationGuideCoroutine();
            break;
        case State::Cutting:
            // The selection must come first: StartDecorating destroys the cutter that holds the
            // cut list, and then lays out the slices selected here.
            SelectMakiBases();
            StartDecorating();
            break;
        case State::Decorating: TransitToCompletion(); break;
        default: break;
    }
}

// Rolling ------------------------------------------------------------------------------------

void MakiUIHandler::StartMakisuRolling() {
    auto* manager = MakiManager::Instance();
    MakiNetaSpawner* spawner = makiNetaSpawner.get();
    // Without a spawner the roll counts as having no toppings. The size derived from the count
    // decides both the mat's trigger and the body's later placing, so it is set before
    // TryRollTrigger.
    int count = spawner ? spawner->OnSyariNetaCount() : 0;
    // A photo topping makes at least a medium roll.
    if (spawner && spawner->IsPhotoNetaCreated()) count = std::max(count, MakiManager::kMediumMinNeta);
    manager->SetMakiBaseSizeWithNumberOfNeta(count);
    // Disabled rather than destroyed, because the mat's movement still calls OnRollingUp,
    // OnRollStart and OnRollEnd on it. StartCutting destroys it.
    if (spawner) spawner->set_enabled(false);
    SetObjectActive(netaSelector, false);
    // Set before the attempt, which clears it on success; otherwise UpdateMakisuRolling tries
    // again each frame.
    _rollTriggerPending = true;
    TryRollTrigger();
    if (rt::Button* camera = cameraButton.get()) camera->gameObject()->SetActive(false);
    if (rt::Button* photo = photoNetaButton.get()) photo->gameObject()->SetActive(false);
    if (rt::AudioSource* se = makisuSE.get()) se->Play();
    _makisuRollingUp = true;
    _currentState = State::MakisuRolling;
}

// The mat takes its trigger only in its start state; until it is there the trigger waits, so a
// trigger is neither lost nor left set for a later state to consume.
void MakiUIHandler::TryRollTrigger() {
    rt::Animator* animator = makisuAnimator.get();
    if (!animator) {
        // With no animator there is nothing to wait for, so the request is dropped.
        _rollTriggerPending = false;
        return;
    }
    if (!animator->GetCurrentAnimatorStateInfo(0).IsName("Default")) return;
    animator->SetTrigger(RollTrigger(MakiManager::Instance()->CurrentMakiBaseSize()));
    _rollTriggerPending = false;
}

void MakiUIHandler::OnMakisuGetMaxHeightWhileRollUp() {
    // The spawner's roll start is tied to the mat reaching its top, not to the moment the mat
    // begins to move.
    if (MakiNetaSpawner* spawner = makiNetaSpawner.get()) spawner->OnRollStart();
    _makisuRollingUp = false;
}

void MakiUIHandler::OnMakisuGetMaxHeightWhileRollOut() {
    auto* manager = MakiManager::Instance();
    // The pointer is fetched before OnRollEnd and used again after it, so OnRollEnd must not
    // destroy or replace the body.
    rt::GameObject* body = manager->MakiBase();
    // The body becomes subject to physics before OnRollEnd runs. A missing body skips the physics
    // and the placing, but the spawner is still told.
    if (body)
        if (auto* rigidbody = body->GetComponent<rt::Rigidbody>()) rigidbody->set_isKinematic(false);
    if (MakiNetaSpawner* spawner = makiNetaSpawner.get()) spawner->OnRollEnd();
    if (!body) return;
    rt::Transform* t = body->transform();
    rt::Vec3 p = t->position();
    // Each size gets its own height. Small and medium keep their z, while the large roll is also
    // put at z 3.8, from where StartCutting slides it to 0.
    switch (manager->CurrentMakiBaseSize()) {
        case Size::Small: p.y = 1.3f; break;
        case Size::Medium: p.y = 2.0f; break;
        case Size::Large:
            p.y = 1.6f;
            p.z = 3.8f;
            break;
    }
    t->set_position(p);
}

// Cutting ------------------------------------------------------------------------------------

void MakiUIHandler::StartCutting() {
    // Guards the one-time work below, such as destroying the spawner and starting the tweens,
    // against a second call.
    if (_cuttingStarted) return;
    _cuttingStarted = true;
    if (virtualCameras.size() > 1) SetObjectActive(virtualCameras[1], false);
    // The routine waits a second before it checks for the Cutting state, which is set only at the
    // end of this method.
    StartRoutine(EnableCuttingLater());
    if (MakiNetaSpawner* spawner = makiNetaSpawner.get()) rt::Destroy(spawner);
    if (rt::Animator* animator = makisuAnimator.get()) {
        rt::GameObject* mat = animator->gameObject();
        // The callback holds a reference instead of the raw pointer, so it does nothing if the mat
        // is gone before the tween ends.
        rt::Ref<rt::GameObject> matRef(mat);
        const rt::Vec3 to = mat->transform()->localPosition() - rt::Vec3(0, 0, kMakisuHideDistance);
        rt::Tween::MoveLocal(mat, to, 1)
            .SetSpeed(kTweenSpeed)
            .SetEase(rt::Ease::OutSine)
            .OnComplete([matRef] {
                if (rt::GameObject* m = matRef.get()) rt::Destroy(m);  // OnHidingMakisuEnd
            });
    }
    if (rt::GameObject* body = MakiManager::Instance()->MakiBase()) {
        const rt::Vec3 p = body->transform()->position();
        // Only z changes, keeping the height chosen at the end of the roll. A body already at 0
        // needs no tween.
        if (p.z != 0) rt::Tween::Move(body, {p.x, p.y, 0}, 1).SetSpeed(kTweenSpeed).SetEase(rt::Ease::OutSine);
    }
    if (CutNetaOperation* cut = cutNetaOperation.get()) {
        // The cutter keeps this callback, so it captures a reference that can be tested: a cut
        // reported after the handler is gone is ignored.
        rt::Ref<MakiUIHandler> self(this);
        cut->SetOnCuttingDoneCallback([self] {
            if (auto* h = self.get()) h->OnCuttingDone();
        });
    }
    SetCurrentState(State::Cutting);
}

rt::Routine MakiUIHandler::EnableCuttingLater() {
    co_await rt::Seconds(1.0f);
    // If the player went back during the wait, the state is Closing and the cutter stays off.
    if (_currentState != State::Cutting) co_return;
    if (CutNetaOperation* cut = cutNetaOperation.get()) cut->set_enabled(true);
}

void MakiUIHandler::OnCuttingDone() {
    UIAppearanceController* done = doneButtonAppearanceController.get();
    if (!_isFirstCuttingDone) {
        _isFirstCuttingDone = true;
        if (done) {
            // Lifts the block set by the click that started the roll; this has to come before the
            // request to show the button.
            done->SetIsShowingDisabled(false);
            done->ShowAfterDelay(Delay(&CheckButtonDelayConfig::makiCutDelay, 1.0f));
        }
    }
    CutNetaOperation* cut = cutNetaOperation.get();
    // Once the limit is reached the cutter is switched off, which also makes UpdateCutting ignore
    // releases. The guide therefore stays hidden and the centred button is the way on.
    if (cut && cut->NumberOfCutting() >= _maxNumberOfCutting) {
        cut->set_enabled(false);
        if (done) done->MoveToCenter();
        StopCutOperationGuideCoroutine();
    }
}

// Decorating ---------------------------------------------------------------------------------

void MakiUIHandler::SelectMakiBases() {
    CutNetaOperation* cut = cutNetaOperation.get();
    // Without a cutter there is no list to choose from, and the manager's selection is left as it
    // is.
    if (!cut) return;
    std::vector<rt::Ref<rt::GameObject>> list = cut->CutList();
    MakiManager::Instance()->SelectCutSushi(list);
    // The pieces on the small list are not offered to the manager; they are destroyed here, before
    // the cutter that lists them.
    for (const auto& crumb : cut->SmallCutList())
        if (rt::GameObject* go = crumb.get()) rt::Destroy(go);
}

MakiDecorator* MakiUIHandler::Decorator() const {
    const rt::GameObject* go = makiDecorator.get();
    return go ? go->GetComponent<MakiDecorator>() : nullptr;
}

void MakiUIHandler::StartDecorating() {
    // The object is activated before its component is enabled and told to refresh the selected
    // decoration type.
    SetObjectActive(makiDecorator, true);
    if (MakiDecorator* decorator = Decorator()) {
        decorator->SetDecoEnabled(true);
        decorator->RefreshSelectedDecoType();
    }
    SetObjectActive(decoSelector, true);
    SetObjectActive(turnTable, true);
    if (CutNetaOperation* cut = cutNetaOperation.get()) rt::Destroy(cut);
    if (CameraProjectionChange* projection = cameraProjectionChange.get()) projection->ChangeToOrthographic();
    if (virtualCameras.size() > 2) SetObjectActive(virtualCameras[2], false);

    auto* manager = MakiManager::Instance();
    rt::Transform* table = turnTable ? turnTable->transform() : nullptr;
    const auto& selected = manager->SelectedSushiArray();
    // The index also picks the position, so a slice that no longer exists leaves its place empty
    // and the others keep theirs.
    for (size_t i = 0; i < selected.size(); ++i) {
        rt::GameObject* slice = selected[i].Sushi.get();
        if (!slice) continue;
        // A bottom piece is turned the opposite way: its angles are 0, -90, -90, while the other
        // parts get 0, 90, 90.
        const float s = selected[i].Part == Part::Bottom ? -1.0f : 1.0f;
        rt::Transform* t = slice->transform();
        if (table) t->SetParent(table, true);
        // Position and angles are relative to the table, so they are set after the parenting.
        // Without a table they are relative to whatever parent the slice already has.
        t->set_localPosition(manager->GetSushiPosition(static_cast<int>(i)));
        t->set_localEulerAngles({0, 90 * s, 90 * s});
        if (const auto* splitter = slice->GetComponent<rt::MeshSplitter>()) {
            const auto* filter = slice->GetComponent<rt::MeshFilter>();
            const rt::Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
            // The quarter turn about z stands the mesh's local x axis upright, so half its x
            // extent serves as half the height.
            const float halfX = mesh ? mesh->bounds().extents.x : 0;
            rt::Vec3 p = t->position();
            // Lifts the slice by the gap between its pivot and the splitter's centre plus half its
            // height. With the pivot at 1.0, the centre at 0.8 and a half height of 0.3, it rises
            // by 0.5 to 1.5. A missing or very thin mesh still counts as 0.1.
            p.y += (p.y - splitter->Center().y) + std::max(halfX, 0.1f);
            t->set_position(p);
        }
        if (auto* body = slice->GetComponent<rt::Rigidbody>()) {
            // Motion left over from the cutting is cleared so that the slice does not drift from
            // its new place. It stays non-kinematic, so physics can still settle it.
            body->set_angularVelocity({0, 0, 0});
            body->set_velocity({0, 0, 0});
            body->Sleep();
            body->set_isKinematic(false);
        }
        // Added to every slice laid out here, and taken off again in removeKitchenComponents when
        // the plate is finished.
        slice->AddComponent<MakiNetaImmobilizer>();
        // A middle piece has its first child moved by 0.1 along local x, which points upwards
        // after the turn above. Pieces without children are left alone.
        if (selected[i].Part == Part::Middle && t->childCount() > 0) {
            rt::Transform* child = t->GetChild(0);
            child->set_localPosition(child->localPosition() + rt::Vec3(0.1f, 0, 0));
        }
    }
    // The large roll's slice has a hole in its middle; a cap closes it.
    if (manager->CurrentMakiBaseSize() == Size::Large && !selected.empty() && selected.front().Sushi)
        if (const rt::GameObject* cap = syariCenterHoleCap.get()) {
            rt::GameObject* first = selected.front().Sushi.get();
            rt::GameObject* placed = rt::Instantiate(cap, first->transform(), false);
            // The cap is centred on the slice's visible bounds, as the pivot need not be in the
            // middle. Without a renderer it keeps the place it got when created under the slice.
            if (const auto* renderer = first->GetComponent<rt::Renderer>()) placed->transform()->set_position(renderer->bounds().center);
        }
    SetCurrentState(State::Decorating);
    StartRoutine(ShowDoneButtonForDecorating());
}

rt::Routine MakiUIHandler::ShowDoneButtonForDecorating() {
    co_await rt::Seconds(1.0f);
    if (UIAppearanceController* done = doneButtonAppearanceController.get()) {
        // The delay is stored first because ShowAfterDelay is called without one here, and the
        // block from the last click is lifted before the button is asked to show.
        done->delayToShow = Delay(&CheckButtonDelayConfig::makiDecoDelay, 1.5f);
        done->SetIsShowingDisabled(false);
        done->ShowAfterDelay();
    }
}

// Finishing ----------------------------------------------------------------------------------

void MakiUIHandler::TransitToCompletion() {
    // The flag guards against a second handover, since nothing in this method moves the state on
    // from Decorating.
    if (_isCompleted) return;
    OnCookingCompleted();
}

void MakiUIHandler::OnCookingCompleted() {
    auto* manager = MakiManager::Instance();
    FinishingOrder order;
    order.kitchenType = AppConst::KitchenType::Maki;
    order.netaEnums = {&rt::EnumTraits<SushiConfig::MakiNetaType>::Info(), &rt::EnumTraits<SushiConfig::MakiDecoType>::Info()};
    order.platePrefab = platePrefab.get();
    order.plateBeforeAnalyze = true;
    // The callbacks below capture this reference and the manager pointer by value, so they do not
    // depend on this function's locals. The manager itself must outlive them.
    rt::Ref<MakiUIHandler> self(this);
    order.sushiObjects = [self, manager]() -> std::vector<rt::GameObject*> {
        std::vector<rt::GameObject*> sushi;
        for (const auto& kept : manager->SelectedSushiArray()) {
            rt::GameObject* slice = kept.Sushi.get();
            if (!slice) continue;
            // The rigidbody goes so that physics no longer moves the slice once it is handed over.
            // Slices that no longer exist are left out of the result.
            if (auto* body = slice->GetComponent<rt::Rigidbody>()) rt::Destroy(body);
            sushi.push_back(slice);
        }
        // The decorations sit under an object of their own, which goes last in the list, and only
        // if the handler still exists.
        if (MakiUIHandler* h = self.get())
            if (rt::Transform* deco = h->decoMeshes.get()) sushi.push_back(deco->gameObject());
        return sushi;
    };
    order.analyze = [manager](const std::vector<rt::GameObject*>& sushi) { manager->AnalyzeIngredients(sushi); };
    order.removeKitchenComponents = [](rt::GameObject* plate) {
        // Only components are destroyed: the slices, toppings and decorations stay on the plate
        // without their kitchen behaviour.
        for (auto* c : plate->GetComponentsInChildren<rt::CutFaceUvMapper>(true)) rt::Destroy(c);
        for (auto* c : plate->GetComponentsInChildren<rt::MeshSplitter>(true)) rt::Destroy(c);
        for (auto* c : plate->GetComponentsInChildren<MakiNeta>(true)) rt::Destroy(c);
        for (auto* c : plate->GetComponentsInChildren<MakiDeco>(true)) rt::Destroy(c);
        // A slice still settling would otherwise freeze on the plate, or on the counter.
        for (auto* c : plate->GetComponentsInChildren<MakiNetaImmobilizer>(true)) rt::Destroy(c);
    };
    FinishSushi(*manager, order);
}

// Leaving ------------------------------------------------------------------------------------

void MakiUIHandler::OnBackButtonClicked() {
    // The sound plays even when the press is then ignored.
    PlayUIButtonSE(true);
    // The plate has been handed over: the kitchen is already on its way to the completion scene.
    if (_isCompleted) return;
    CloseKitchen();
}

// The back key shares the button's path, including its sound and the check for a finished visit.
void MakiUIHandler::OnBackKeyDown() { OnBackButtonClicked(); }

void MakiUIHandler::CloseKitchen() {
    // Repeated presses lead to a single request to go back. Closing also has no handler in Update,
    // and it makes StartSequence and EnableCuttingLater give up when their waits end.
    if (_currentState == State::Closing) return;
    StartRoutine(GoBackLater());
    _currentState = State::Closing;
}

rt::Routine MakiUIHandler::GoBackLater() {
    co_await rt::Seconds(0.1f);
    StateManager::Instance()->Request(StateManager::SceneManagementAPI::GoBackToPrevScene, this);
}

// Photo --------------------------------------------------------------------------------------

void MakiUIHandler::OnPictureTaken(const std::string& path) {
    rt::Log::Debug("{}.OnPictureTaken: image path={}", "MakiUIHandler", path);
    // An empty path is rejected before the manager is asked. If no texture can be made from the
    // picture, no event is sent and the previous icon stays.
    if (path.empty() || !MakiManager::Instance()->GetPhotoNetaTexture(&path)) return;
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_MAKI_PHOTO_TAKEN);
    UpdatePhotoNetaIcon();
}

void MakiUIHandler::UpdatePhotoNetaIcon() {
    rt::Button* button = photoNetaButton.get();
    if (!button) return;
    auto icon = MakiManager::Instance()->GetPhotoNetaIcon();
    if (auto* image = button->GetComponent<rt::Image>()) image->sprite = icon;
    // Without an icon the button is hidden, so it appears only once there is a photo topping to
    // offer. Start and OnPictureTaken both come through here.
    button->gameObject()->SetActive(icon != nullptr);
}

RT_REGISTER_COMPONENT(MakiUIHandler);

}  // namespace sushi
