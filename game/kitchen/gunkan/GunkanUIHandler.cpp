/*
 * Runs the gunkan kitchen screen from the camera's arrival to the finished piece. Awake and Start
 * prepare the manager, the buttons and the turntable. Update then follows the camera animation,
 * the finger and the rice, and brings up the done button once a poured piece has become a child of
 * the rice. Done and back share the guards _currentState and _isCompleted, so an accepted back
 * press rules out finishing afterwards. Finishing is described as a set of callbacks handed to
 * FinishSushi, which settle the pieces, name what goes on the plate, analyse it and strip kitchen
 * components.
 */
#include "game/kitchen/gunkan/GunkanUIHandler.h"

#include <fmt/format.h>

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/flow/SceneStateLogicBase.h"
#include "game/flow/StateManager.h"
#include "game/flow/TransitionParam.h"
#include "game/kitchen/base/ExcludeCombinedToMesh.h"
#include "game/kitchen/base/PouredPieces.h"
#include "game/kitchen/gunkan/GunkanManager.h"
#include "game/kitchen/gunkan/GunkanNeta.h"
#include "game/kitchen/gunkan/GunkanNetaTableViewController.h"
#include "game/kitchen/gunkan/GunkanNozzleControllerBase.h"
#include "game/kitchen/physics/BaseImmobilizer.h"
#include "game/kitchen/physics/SoftbodyImmobilizer.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/input/Input.h"
#include "runtime/physics/FixedJoint.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Image.h"

namespace sushi {

using NetaType = SushiConfig::GunkanNetaType;

void GunkanUIHandler::Describe(rt::Fields<GunkanUIHandler>& f) {
    // The base class describes its own fields through this view, so they need no entry in the list
    // below.
    auto base = f.template As<KitchenBaseUIHandler>();
    KitchenBaseUIHandler::Describe(base);
    f.Field("syari", &GunkanUIHandler::syari)
        .Field("tuentable", &GunkanUIHandler::tuentable)
        .Field("platePrefab", &GunkanUIHandler::platePrefab)
        .Field("netaObjectRoot", &GunkanUIHandler::netaObjectRoot)
        .Field("doneButtonAppearanceController", &GunkanUIHandler::doneButtonAppearanceController)
        .Field("checkButtonDelayConfig", &GunkanUIHandler::checkButtonDelayConfig)
        .Field("photoNetaButton", &GunkanUIHandler::photoNetaButton)
        .Field("photoNetaIconMask", &GunkanUIHandler::photoNetaIconMask)
        .Field("photoNetaIconOutline", &GunkanUIHandler::photoNetaIconOutline)
        .Field("autoRotation", &GunkanUIHandler::autoRotation)
        .Field("_cameraAnimator", &GunkanUIHandler::_cameraAnimator)
        .Field("operationGuide", &GunkanUIHandler::operationGuide)
        .Field("doneButton", &GunkanUIHandler::doneButton)
        .Field("backButton", &GunkanUIHandler::backButton)
        .Field("solver", &GunkanUIHandler::solver)
        .Field("netaTableViewController", &GunkanUIHandler::netaTableViewController)
        .Field("nozzleController", &GunkanUIHandler::nozzleController);
}

void GunkanUIHandler::Awake() {
    auto* manager = GunkanManager::Instance();
    StartKitchenVisit(*manager, syari.get(), tuentable.get());
    // Set in Awake so that the manager holds both textures before Start asks it for the photo
    // icon.
    manager->PhotoNetaMask = photoNetaIconMask;
    manager->PhotoNetaIconOutline = photoNetaIconOutline;
}

void GunkanUIHandler::Start() {
    KitchenBaseUIHandler::Start();
    // The click callbacks hold a Ref instead of this, and do nothing when it yields null.
    rt::Ref<GunkanUIHandler> self(this);
    if (rt::Button* b = doneButton.get())
        b->onClick.Add([self] {
            if (auto* h = self.get()) h->OnCompletionButtonClicked();
        });
    if (rt::Button* b = backButton.get())
        b->onClick.Add([self] {
            if (auto* h = self.get()) h->OnBackButtonClicked();
        });
    if (UIAppearanceController* done = doneButtonAppearanceController.get()) {
        // Without a config the controller keeps the delay it already has. The button then stays
        // hidden until Update sees the first piece on the rice.
        if (const CheckButtonDelayConfig* delays = checkButtonDelayConfig.get()) done->delayToShow = delays->gunkanNetaDelay;
        done->HideImmediately();
    }
    if (photoNetaButton) UpdatePhotoNetaButton();
    // Rotation is started here only when the transition carries a BgmClip entry; otherwise this
    // step is skipped.
    if (const TransitionParam* param = StateManager::Instance()->GetTransitionParam(this))
        if (const auto* clip = ParamValue<rt::Ref<rt::AudioClip>>(*param, "BgmClip"))
            if (AutoRotation* rotation = autoRotation.get())
                rotation->UpdateAudioClipAndStartRotation(clip->get(), AutoRotation::RotationDirection::Clockwise);
}

void GunkanUIHandler::UpdatePhotoNetaButton() {
    rt::Button* button = photoNetaButton.get();
    if (!button) return;
    std::shared_ptr<rt::Sprite> icon = GunkanManager::Instance()->GetPhotoNetaIcon();
    if (icon)
        if (auto* image = button->GetComponent<rt::Image>()) image->sprite = icon;
    // With no icon the whole button is hidden and its old sprite is left alone. OnPictureTaken
    // runs this again, which is how the button appears after a first photo.
    button->gameObject()->SetActive(icon != nullptr);
}

// Counts direct children of the rice that carry a GunkanNeta: a seaweed band without one plus
// three pieces gives 3. Pieces nested deeper are not counted, and a missing rice gives 0.
int GunkanUIHandler::PiecesOnSyari() const {
    const rt::Transform* rice = syari.get();
    if (!rice) return 0;
    int n = 0;
    for (int i = 0; i < rice->childCount(); ++i) n += rice->GetChild(i)->GetComponent<GunkanNeta>() ? 1 : 0;
    return n;
}

void GunkanUIHandler::Update() {
    KitchenBaseUIHandler::Update();
    if (rt::Animator* camera = _cameraAnimator.get(); camera && camera->enabled())
        if (camera->GetCurrentAnimatorStateInfo(0).IsName(CAMERA_STAY_STATE)) {
            // Switching the animator off keeps this branch from running again next frame, and it
            // is also the sign the headless player waits for before it taps.
            camera->set_enabled(false);
            StartOperationGuideCoroutine();
        }
    UIAppearanceController* done = doneButtonAppearanceController.get();
    if (rt::Input::GetMouseButtonDown(0)) {
        StopOperationGuideCoroutine();
        // A press hides the done button while the finger pours, and lifting brings it back after
        // its delay. A press on the button itself must leave it visible, or it would vanish under
        // the finger before the click.
        if (_isFirstDroppingDone && done && !IsTouchOverDoneButton()) done->Hide();
    } else if (rt::Input::GetMouseButtonUp(0)) {
        StartOperationGuideCoroutine();
        if (_isFirstDroppingDone && done) done->ShowAfterDelay();
    }
    // The rice's own parts (the seaweed band) are not toppings: only a poured piece counts.
    if (!_isFirstDroppingDone && PiecesOnSyari() > 0) {
        // Latched: the flag stays set even if the piece later leaves the rice, and the children
        // are no longer counted each frame.
        _isFirstDroppingDone = true;
        if (done) done->ShowAfterDelay();
    }
}

bool GunkanUIHandler::IsTouchOverDoneButton() const { return IsTouchOver(doneButtonAppearanceController.get()); }

void GunkanUIHandler::OnCompletionButtonClicked() {
    // A press while closing is silent. Once the piece is completed the press still sounds, but
    // does not finish a second time.
    if (_currentState != State::NetaDropping) return;
    PlayUIButtonSE(true);
    if (_isCompleted) return;
    FinishGunkan();
}

void GunkanUIHandler::OnBackButtonClicked() {
    // Once the piece is being plated, or the kitchen is closing, back has nothing to undo.
    if (_isCompleted || _currentState == State::Closing) return;
    PlayUIButtonSE(true);
    // Set before the request, so a repeated press, or a done press, returns at its guard and the
    // scene change is requested once.
    _currentState = State::Closing;
    StopOperationGuideCoroutine();
    StateManager::Instance()->Request(StateManager::SceneManagementAPI::GoBackToPrevScene, this);
}

void GunkanUIHandler::OnBackKeyDown() { OnBackButtonClicked(); }

void GunkanUIHandler::OnPictureTaken(const std::string& path) {
    rt::Log::Debug("{0}: image path={1}", "GunkanUIHandler", path);
    // When the manager yields no texture for the path, no event is sent and the button stays as it
    // was.
    if (!GunkanManager::Instance()->GetPhotoNetaTexture(&path)) return;
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_GUNKAN_PHOTO_TAKEN);
    UpdatePhotoNetaButton();
}

void GunkanUIHandler::FinishGunkan() {
    auto* manager = GunkanManager::Instance();
    FinishingOrder order;
    order.kitchenType = AppConst::KitchenType::Gunkan;
    order.netaEnums = {&rt::EnumTraits<NetaType>::Info()};
    order.platePrefab = platePrefab.get();
    rt::Ref<GunkanUIHandler> self(this);
    order.prepare = [self, manager] {
        GunkanUIHandler* h = self.get();
        if (!h) return;
        // The order matters. The nozzles stop first, so they add nothing while pieces are
        // gathered; the pieces are attached next, because the soft body search below looks only
        // under the rice; the solver is switched off last.
        if (GunkanNozzleControllerBase* nozzles = h->nozzleController.get()) nozzles->set_enabled(false);
        AttachPouredPieces(*manager, h->netaObjectRoot.get(), h->syari.get());
        // A soft piece on the rice that has not settled keeps the shape it has now.
        if (rt::Transform* rice = h->syari.get())
            for (SoftbodyImmobilizer* soft : rice->GetComponentsInChildren<SoftbodyImmobilizer>(true))
                if (!soft->IsDestroyed()) soft->Immobilize();
        if (rt::ParticleSolver* s = h->solver.get()) s->set_enabled(false);
    };
    // Only the rice object is listed, since the attached pieces travel as its children. The list
    // is empty if the handler or the rice is gone.
    order.sushiObjects = [self]() -> std::vector<rt::GameObject*> {
        GunkanUIHandler* h = self.get();
        rt::Transform* rice = h ? h->syari.get() : nullptr;
        if (!rice) return {};
        return {rice->gameObject()};
    };
    order.analyze = [manager](const std::vector<rt::GameObject*>& sushi) { manager->AnalyzeIngredients(sushi); };
    // Only components are destroyed here, so the pieces' objects stay on the plate. Without
    // GunkanNeta, PiecesOnSyari would no longer count them.
    order.removeKitchenComponents = [](rt::GameObject* plate) {
        for (auto* joint : plate->GetComponentsInChildren<rt::FixedJoint>(true)) rt::Destroy(joint);
        for (auto* marker : plate->GetComponentsInChildren<ExcludeCombinedToMesh>(true)) rt::Destroy(marker);
        for (auto* neta : plate->GetComponentsInChildren<GunkanNeta>(true)) rt::Destroy(neta);
    };
    FinishSushi(*manager, order);
}

RT_REGISTER_COMPONENT(GunkanUIHandler);

}  // namespace sushi
