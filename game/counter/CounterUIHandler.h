#pragma once
#include <vector>

#include "game/app/AppConst.h"
#include "game/audio/AudioBeatMonitor.h"
#include "game/counter/ThemeChanger.h"
#include "game/flow/SceneStateLogic.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/CanvasScalerEx.h"
#include "game/ui/UIHandlerBase.h"
#include "runtime/anim/Animator.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

// The counter's interface: the kitchen menu that slides in when a customer orders, the home,
// theme-shop and album buttons, the replay button of the ending; it also turns the counter's
// cameras and its canvas off while another scene is in front.
class CounterUIHandler : public UIHandlerBase {
public:
    using KitchenType = AppConst::KitchenType;

    std::vector<rt::Ref<rt::Camera>> cameras;   // serialized
    rt::Ref<rt::Animator> uiAnimator;           // serialized; the kitchen menu's
    rt::Ref<CanvasScalerEx> canvasScaler;       // serialized
    rt::Ref<rt::RectTransform> menuButton1, menuButton3;  // serialized
    rt::Ref<ButtonEx> nigiriMenuButton, gunkanMenuButton, makiMenuButton;  // serialized
    rt::Ref<rt::Button> replayButton;           // serialized
    rt::Ref<rt::GameObject> homeButtonObject, themeShopButtonObject, collectionButtonObject;  // serialized
    rt::Ref<rt::AudioSource> kitchenButtonSE;   // serialized
    rt::Ref<AudioBeatMonitor> bgmBeatMonitor;   // serialized
    rt::Ref<ThemeChanger> themeChnager;         // serialized

    static inline const std::string BOOL_NAME_HIDDEN = "Hidden";
    static inline const std::string TRIGGER_NAME_BEAT = "Beat";
    static constexpr float kKitchenMenuButtonDelay = 0.5f;
    static constexpr float kMaxButtonShift = 154;
    // Waiting for the menu's animation gives up after this many frames.
    static constexpr int kMenuPollFrames = 300;

    static void Describe(rt::Fields<CounterUIHandler>& f) {
        auto base = f.template As<UIHandlerBase>();
        UIHandlerBase::Describe(base);
        using H = CounterUIHandler;
        f.Field("cameras", &H::cameras).Field("uiAnimator", &H::uiAnimator).Field("canvasScaler", &H::canvasScaler)
            .Field("menuButton1", &H::menuButton1).Field("menuButton3", &H::menuButton3)
            .Field("nigiriMenuButton", &H::nigiriMenuButton).Field("gunkanMenuButton", &H::gunkanMenuButton)
            .Field("makiMenuButton", &H::makiMenuButton).Field("replayButton", &H::replayButton)
            .Field("homeButtonObject", &H::homeButtonObject).Field("themeShopButtonObject", &H::themeShopButtonObject)
            .Field("collectionButtonObject", &H::collectionButtonObject).Field("kitchenButtonSE", &H::kitchenButtonSE)
            .Field("bgmBeatMonitor", &H::bgmBeatMonitor).Field("themeChnager", &H::themeChnager);
    }

    // How far the outer kitchen buttons move in on a screen narrower than the reference.
    static float ButtonShift(float referenceAspect, float deviceAspect);
    static KitchenType KitchenOfOrder(int orderId);

    void OnKitchenMenuButtonClicked(KitchenType kitchenType);
    void OnNigiriMenuClicked() { OnKitchenMenuButtonClicked(KitchenType::Nigiri); }
    void OnGunkanMenuClicked() { OnKitchenMenuButtonClicked(KitchenType::Gunkan); }
    void OnMakiMenuClicked() { OnKitchenMenuButtonClicked(KitchenType::Maki); }
    void OnThemeShopButtonClicked();
    void OnCollectionsButtonClicked();
    void OnHomeButtonClicked();
    void OnReplayButtonClick();
    void SetUIButtonsVisible(bool visible);
    void SetMenuButtonsActivated(bool activated);
    void ShowCounterView(bool menuEnabled);
    void HideCounterView();
    bool IsKitchenStartPending() const { return IsRoutineRunning(_kitchenStart); }
    bool AreUIButtonsVisible() const { return _buttonsVisible; }
    // The canvas the counter's interface is drawn on; it is shown and hidden with the cameras.
    rt::Canvas* CounterCanvas() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    void OnBackKeyDown() override;

private:
    void OnCustomerOrder() { SetMenuButtonsActivated(true); }
    void OnChatBalloonTapped(int orderId);
    void OnKitchenCanceled() { ShowCounterView(true); }
    void OnCompletionSceneEnded();
    void OnInterstitialHandleEnded() { SetUIButtonsVisible(true); }
    void OnSkunkStartGoOut();
    void OnCoinChanged() { RefreshThemeShopGlow(); }
    void OnCurrentSceneChanged(const SceneStateLogic::OnCurrentSceneChangedEventParam& p);
    void OnBeat(int count);
    void RefreshThemeShopGlow();
    void SetCamerasEnabled(bool enabled);
    void PlayKitchenButtonSE();
    rt::Routine StartKitchenLater(KitchenType kitchenType);
    rt::Routine WaitForMenuState(std::string state, bool deactivateAfter);
    void ReturnToStart();

    rt::RoutineHandle _kitchenStart;
    rt::RoutineHandle _menuPoll;
    float _kitchenMenuButtonDelay = kKitchenMenuButtonDelay;
    rt::Ref<rt::Animator> _themeShopButtonAnimator;
    bool _returnToStartPending = false;  // the player said yes to going home from the dialog
    int _beatListener = -1;
    bool _buttonsVisible = true;
};

}  // namespace sushi
