/*
 * Runs the start screen as a state machine over LogoState. Start wires up the button, then
 * CheckContent either goes straight to ShowLogo or waits for the content update, whose finish
 * event leads to ShowLogo or to the offline dialog and a retry. From there Update polls the logo
 * animator and moves the state on until the start button appears, while a timer or a press calls
 * HideLogo. The state guards in ShowLogo and HideLogo turn away calls that come in the wrong
 * phase.
 */
#include "game/menus/StartScene.h"

#include <algorithm>

#include "game/content/AssetBundleUpdateManager.h"
#include "game/events/EventManager.h"
#include "game/flow/StateManager.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Transform.h"
#include "runtime/input/Input.h"

namespace sushi {

namespace {
constexpr const char* kClass = "StartScene";
constexpr const char* kIsLogoShown = "IsLogoShown";
}  // namespace

void StartScene::Start() {
    UIHandlerBase::Start();
    // The title music's data is loaded for this screen only.
    if (auto* bgm = _bgmAudioSource.get()) {
        // Held before Play so that the clip's data is there when the music starts; OnDestroy gives
        // the hold back.
        _heldClips.Hold(bgm);
        if (!bgm->isPlaying()) bgm->Play();
    }
    if (auto* panel = logoPanel.get()) _logoPanelAnimator = panel->GetComponent<rt::Animator>();
    if (auto* button = startButton.get()) {
        _startButtonAnimator = button->GetComponent<rt::Animator>();
        if (auto* b = button->GetComponentInChildren<rt::Button>(true)) {
            _startButtonButton = b;
            // The id is kept for OnDestroy. The lambda captures a plain this, so the listener must
            // not outlive the screen.
            _startButtonClickId = b->onClick.Add([this] { OnStartButtonClicked(); });
        }
        // Stays hidden until Update reaches LogoHidden, so it cannot be clicked while the gauge or
        // the logo is up.
        button->SetActive(false);
    }
    _startAnimationController = GetComponent<StartAnimationController>();
    CheckContent();
}

void StartScene::OnEnable() {
    EventManager::Instance()->StartListening(AppConst::EVENT_ASSET_BUNDLE_LOADING_ERROR, this,
                                             &StartScene::OnAssetBundleLoadingError);
    // The window's close button asks first, like the back key; asked again while the question
    // is up (or once this screen is gone) it closes.
    rt::Application::SetCloseHandler([self = rt::Ref<StartScene>(this)] {
        StartScene* start = self.get();
        // False lets the window close. Once the quit dialog is in front, the current scene is no
        // longer StartScene, which is how a second request gets through.
        if (!start || start->_startButtonClicked || StateManager::Instance()->GetCurrentScene() != AppConst::SceneType::StartScene)
            return false;
        start->OnBackKeyDown();
        return true;
    });
}

void StartScene::OnDisable() {
    EventManager::Instance()->StopListening(AppConst::EVENT_ASSET_BUNDLE_LOADING_ERROR, this,
                                            &StartScene::OnAssetBundleLoadingError);
}

void StartScene::OnDestroy() {
    // Unlike the loading error listener, this one is not dropped in OnDisable, so it may still be
    // waiting for an answer here. The call does nothing if it was already removed.
    StopListeningForUpdateFinished();
    _heldClips.ReleaseAll();
    if (auto* b = _startButtonButton.get()) b->onClick.Remove(_startButtonClickId);
}

void StartScene::CheckContent() {
    if (!AssetBundleUpdateManager::HasInstance()) return;
    auto* updater = AssetBundleUpdateManager::Instance();
    rt::Log::Debug("{0}: ABUpdateStatus={1}, initialDLDone={2}", kClass, ToString(updater->Status()),
                   updater->IsInitialContentDownloadDone());
    if (updater->IsInitialContentDownloadDone()) {
        ShowLogo();
        return;
    }
    // Listen before starting: an update that ends at once must still be heard.
    if (!_isListeningForAssetBundleUpdateFinished) {
        EventManager::Instance()->StartListening(AppConst::EVENT_ASSET_BUNDLE_UPDATING_FINISHED, this,
                                                 &StartScene::OnAssetBundleUpdatingFinished);
        _isListeningForAssetBundleUpdateFinished = true;
    }
    // Set before the update starts: if the finish event came from inside StartUpdateAssetBundle,
    // setting it afterwards would overwrite the success or failure state.
    _currentLogoState = LogoState::InitialDownloading;
    if (updater->Status() == AssetBundleUpdateManager::UpdateStatus::NotStarted) updater->StartUpdateAssetBundle();
}

void StartScene::StopListeningForUpdateFinished() {
    if (!_isListeningForAssetBundleUpdateFinished) return;
    EventManager::Instance()->StopListening(AppConst::EVENT_ASSET_BUNDLE_UPDATING_FINISHED, this,
                                            &StartScene::OnAssetBundleUpdatingFinished);
    _isListeningForAssetBundleUpdateFinished = false;
}

void StartScene::OnAssetBundleUpdatingFinished(bool isError) {
    // One answer per check: a retry listens again.
    StopListeningForUpdateFinished();
    if (!isError) {
        _currentLogoState = LogoState::InitialDownloadingSuccess;
        // The one second leaves the gauge standing at 100, which Update writes in this state,
        // before ShowLogo hides the panel.
        StartRoutine(DelayedCallback(1.0f, [this] { ShowLogo(); }));
        return;
    }
    if (AssetBundleUpdateManager::Instance()->IsInitialContentDownloadDone()) return;
    ShowOfflineMessage([this](const DialogParam&) { OnOfflineDialogClosed(); });
    SetProgressPanelActive(false);
    _currentLogoState = LogoState::InitialDownloadingFailure;
}

void StartScene::OnOfflineDialogClosed() {
    // CheckContent can register for the finish event again because the flag was cleared when the
    // failed answer came in.
    StartRoutine(DelayedCallback(1.0f, [this] {
        SetProgressPanelActive(true);
        CheckContent();
    }));
}

void StartScene::OnAssetBundleLoadingError() {
    StateManager::Instance()->Request(StateManager::SceneManagementAPI::ReloadCurrentScene, this);
}

void StartScene::ShowLogo() {
    // Default is the direct path with the content already there, InitialDownloadingSuccess the
    // delayed call after a download. In a later state the logo has had its turn and must not come
    // back.
    if (_currentLogoState != LogoState::Default && _currentLogoState != LogoState::InitialDownloadingSuccess) return;
    SetProgressPanelActive(false);
    if (auto* a = _logoPanelAnimator.get()) a->SetBool(kIsLogoShown, true);
    _currentLogoState = LogoState::ShowingLogo;
}

void StartScene::HideLogo() {
    // ShowingLogo is accepted too, because the timer may run out before the animator has reached
    // its Shown state.
    if (_currentLogoState != LogoState::ShowingLogo && _currentLogoState != LogoState::LogoShown) return;
    _currentLogoState = LogoState::HidingLogo;
    if (auto* a = _logoPanelAnimator.get()) a->SetBool(kIsLogoShown, false);
    // A press got here first: the timer must not hide the logo a second time.
    StopRoutine(_hideLogoSchedule);
    _hideLogoSchedule = {};
}

void StartScene::SetProgressPanelActive(bool active) {
    if (auto* panel = progressPanel.get()) panel->SetActive(active);
}

void StartScene::Update() {
    UIHandlerBase::Update();
    auto* logo = _logoPanelAnimator.get();
    switch (_currentLogoState) {
        case LogoState::InitialDownloading: {
            const float progress = AssetBundleUpdateManager::Instance()->GetProgress();
            // The cast drops the fraction, so 0.426 shows as 42, and the clamp keeps the gauge
            // within 0 to 100 whatever the updater reports.
            const int percent = std::clamp(static_cast<int>(progress * 100), 0, 100);
            if (auto* gauge = progresNumber.get()) gauge->SetNumber(percent);
            rt::Log::Debug("progress {0}%", percent);
            break;
        }
        case LogoState::InitialDownloadingSuccess:
            if (auto* gauge = progresNumber.get()) gauge->SetNumber(100);
            break;
        case LogoState::ShowingLogo:
            // The flag stays set after the timer has fired, so the logo gets one timer however
            // many frames this state lasts. The five seconds run from the first frame here, not
            // from LogoShown: if the animation takes one second, the logo stands for about four
            // more.
            if (!_hideLogoScheduled) {
                _hideLogoScheduled = true;
                _hideLogoSchedule = StartRoutine(DelayedCallback(DURATION_OF_SHOWING_LOGO, [this] {
                    // Cleared first, so that HideLogo does not stop the very routine it is being
                    // called from.
                    _hideLogoSchedule = {};
                    HideLogo();
                }));
            }
            // Without an animator there is nothing to wait for, so the state moves on at once;
            // HidingLogo does the same, and the start button still appears.
            if (!logo || logo->GetCurrentAnimatorStateInfo(0).IsName("Shown")) _currentLogoState = LogoState::LogoShown;
            break;
        case LogoState::LogoShown:
            if (rt::Input::GetMouseButton(0)) HideLogo();
            break;
        case LogoState::HidingLogo:
            if (!logo || logo->GetCurrentAnimatorStateInfo(0).IsName("Hidden")) _currentLogoState = LogoState::LogoHidden;
            break;
        case LogoState::LogoHidden:
            if (auto* button = startButton.get(); button && !button->activeSelf()) button->SetActive(true);
            break;
        default: break;
    }
}

void StartScene::OnStartButtonClicked() {
    // One click per screen. The flag also makes the close handler let the window close without
    // asking.
    if (_startButtonClicked) return;
    _startButtonClicked = true;
    if (auto* a = _startButtonAnimator.get(); a && a->HasParameter("Hide")) a->SetTrigger("Hide");
    if (auto* show = _startAnimationController.get()) show->StartByeByeAnimations();
    if (auto* sound = _destroyOnAudioPlayEnd.get()) {
        // Taken off its parent before being marked to survive the load, so the start sound does
        // not go down with this scene while it is still playing.
        sound->transform()->SetParent(nullptr);
        rt::DontDestroyOnLoad(sound->gameObject());
        sound->StartPlaying();
    }
    FadeoutBGM(_bgmAudioSource.get());
    StateManager::Instance()->Request(StateManager::SceneManagementAPI::GoToNextScene, this);
}

void StartScene::OnBackKeyDown() {
    TransitionParam param;
    param["SceneType"] = AppConst::SceneType::ConfirmDialog;
    param["dialogParam"] = std::make_shared<DialogParam>(DialogParam::DialogType::QuitApp);
    param["Callback"] = DialogCallback([this](const DialogParam& answer) {
        if (answer.dialogResultType != DialogParam::DialogResultType::YesButtonSelected) return;
        rt::Log::Debug("OnDialogClosed start");
        QuitApplication();
    });
    StateManager::Instance()->Request(StateManager::SceneManagementAPI::PushScene, this, std::move(param));
}

RT_REGISTER_COMPONENT(StartScene);

}  // namespace sushi
