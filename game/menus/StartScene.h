#pragma once
#include <string>

#include "game/audio/DestroyOnAudioPlayEnd.h"
#include "game/audio/HeldAudioClips.h"
#include "game/menus/GaugeNumber.h"
#include "game/menus/LogoState.h"
#include "game/menus/StartAnimationController.h"
#include "game/ui/UIHandlerBase.h"
#include "runtime/anim/Animator.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/Button.h"

namespace sushi {

// The start screen: on the first launch the download gauge, then the title logo for a few
// seconds (or until a tap), then the start button that opens the counter. The back key asks
// whether to quit.
class StartScene : public UIHandlerBase {
public:
    static constexpr float DURATION_OF_SHOWING_LOGO = 5.0f;

    rt::Ref<rt::GameObject> logoPanel;                       // serialized; animator with "IsLogoShown"
    rt::Ref<rt::GameObject> startButton;                     // serialized; a button inside, animator with "Hide"
    rt::Ref<GaugeNumber> progresNumber;                      // serialized
    rt::Ref<rt::GameObject> progressPanel;                   // serialized
    rt::Ref<rt::AudioSource> _bgmAudioSource;                // serialized
    rt::Ref<DestroyOnAudioPlayEnd> _destroyOnAudioPlayEnd;   // serialized; the start sound

    static void Describe(rt::Fields<StartScene>& f) {
        auto base = f.template As<UIHandlerBase>();
        UIHandlerBase::Describe(base);
        f.Field("logoPanel", &StartScene::logoPanel)
            .Field("startButton", &StartScene::startButton)
            .Field("progresNumber", &StartScene::progresNumber)
            .Field("progressPanel", &StartScene::progressPanel)
            .Field("_bgmAudioSource", &StartScene::_bgmAudioSource)
            .Field("_destroyOnAudioPlayEnd", &StartScene::_destroyOnAudioPlayEnd);
    }

    LogoState currentLogoState() const { return _currentLogoState; }
    bool isListeningForUpdateFinished() const { return _isListeningForAssetBundleUpdateFinished; }

    void OnStartButtonClicked();

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnBackKeyDown() override;

private:
    HeldAudioClips _heldClips;  // the music, loaded for this screen
    void CheckContent();
    void OnAssetBundleUpdatingFinished(bool isError);
    void OnAssetBundleLoadingError();
    void OnOfflineDialogClosed();
    void ShowLogo();
    void HideLogo();
    void SetProgressPanelActive(bool active);
    void StopListeningForUpdateFinished();

    rt::Ref<rt::Animator> _logoPanelAnimator;
    rt::Ref<rt::Animator> _startButtonAnimator;
    rt::Ref<rt::Button> _startButtonButton;
    int _startButtonClickId = 0;
    bool _isListeningForAssetBundleUpdateFinished = false;
    LogoState _currentLogoState = LogoState::Default;
    rt::RoutineHandle _hideLogoSchedule;
    bool _hideLogoScheduled = false;
    bool _startButtonClicked = false;
    rt::Ref<StartAnimationController> _startAnimationController;
};

}  // namespace sushi
