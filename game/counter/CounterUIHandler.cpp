/*
 * Runs the counter's controls: the kitchen menu, the home, shop and album buttons, and the replay
 * button. A menu button and a tap on the customer's balloon both end in
 * OnKitchenMenuButtonClicked, which starts one delayed request to the state manager; _kitchenStart
 * keeps a second from starting meanwhile. Scene changes and bus events show or hide the cameras,
 * canvas and buttons, and _menuPoll follows the menu's animation so that it is deactivated after
 * it has played out. Awake connects the kitchen and replay buttons, while Start finds and connects
 * the rest.
 */
#include "game/counter/CounterUIHandler.h"

#include <algorithm>
#include <memory>

#include "game/app/DeviceUtils.h"
#include "game/data/ThemeManager.h"
#include "game/events/EventManager.h"
#include "game/flow/DialogParam.h"
#include "game/flow/StateManager.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/Image.h"

namespace sushi {

using ST = AppConst::SceneType;
using API = StateManager::SceneManagementAPI;

// The shift grows in a straight line from 0 at the reference aspect to kMaxButtonShift at 1/3 or
// narrower. With a reference of 2/3 and a device at 1/2, t is (1/6) / (1/3) = 0.5, so half the
// maximum. Screens as wide as the reference or wider get 0. The negated comparison also catches
// NaN, and the second test keeps the divisor above zero.
float CounterUIHandler::ButtonShift(float referenceAspect, float deviceAspect) {
    if (!(deviceAspect < referenceAspect) || referenceAspect <= 1.0f / 3.0f) return 0;
    const float t = (referenceAspect - deviceAspect) / (referenceAspect - 1.0f / 3.0f);
    return std::clamp(t, 0.0f, 1.0f) * kMaxButtonShift;
}

// The id's range picks the kitchen: 1999 is Nigiri, 2000 to 2999 Gunkan, and 3000 upwards Maki.
// There is no invalid result; an id of 0 also gives Nigiri.
AppConst::KitchenType CounterUIHandler::KitchenOfOrder(int orderId) {
    if (orderId < 2000) return KitchenType::Nigiri;
    if (orderId < 3000) return KitchenType::Gunkan;
    return KitchenType::Maki;
}

void CounterUIHandler::Awake() {
    DeviceUtils::OptimizePixelDragThreshold();
    if (auto* scaler = canvasScaler.get()) {
        const rt::Vec2 ref = scaler->referenceResolution;
        // Aspect is width over height, and a reference height of 0 gives no shift instead of a
        // division by zero. The buttons move by the same amount in opposite directions from where
        // they stand, so running this twice would shift them twice.
        const float shift = ref.y > 0 ? ButtonShift(ref.x / ref.y, DeviceUtils::GetScreenAspectRatio()) : 0;
        if (auto* b = menuButton1.get()) b->set_anchoredPosition(b->anchoredPosition() + rt::Vec2(shift, 0));
        if (auto* b = menuButton3.get()) b->set_anchoredPosition(b->anchoredPosition() - rt::Vec2(shift, 0));
    }
    rt::Ref<CounterUIHandler> self(this);
    const std::pair<rt::Ref<ButtonEx>*, KitchenType> kitchens[] = {
        {&nigiriMenuButton, KitchenType::Nigiri}, {&gunkanMenuButton, KitchenType::Gunkan}, {&makiMenuButton, KitchenType::Maki}};
    for (auto [button, kitchen] : kitchens) {
        ButtonEx* b = button->get();
        if (!b) continue;
        b->onDown().Add([self] {
            if (auto* h = self.get()) h->PlayKitchenButtonSE();
        });
        // The kitchen is copied under its own name because C++17 does not let a lambda capture a
        // structured binding directly, and the value has to outlive the loop.
        b->onClick.Add([self, kitchen = kitchen] {
            if (auto* h = self.get()) h->OnKitchenMenuButtonClicked(kitchen);
        });
    }
    if (auto* replay = replayButton.get()) {
        replay->onClick.Add([self] {
            if (auto* h = self.get()) h->OnReplayButtonClick();
        });
        // The replay button stays hidden until OnSkunkStartGoOut shows it at the end of the round.
        replay->gameObject()->SetActive(false);
    }
}

void CounterUIHandler::OnEnable() {
    auto* bus = EventManager::Instance();
    bus->StartListening(AppConst::EVENT_ON_CUSTOMER_ORDER, this, &CounterUIHandler::OnCustomerOrder);
    bus->StartListening<int>(AppConst::EVENT_ON_CUSTOMER_CHAT_BALLOON_TAPPED, this, &CounterUIHandler::OnChatBalloonTapped);
    bus->StartListening(AppConst::EVENT_ON_KITCHEN_CANCELED, this, &CounterUIHandler::OnKitchenCanceled);
    bus->StartListening(AppConst::EVENT_ON_COMPLETION_SCENE_ENDED, this, &CounterUIHandler::OnCompletionSceneEnded);
    bus->StartListening(AppConst::EVENT_ON_INTERSTITIAL_HANDLE_ENDED, this, &CounterUIHandler::OnInterstitialHandleEnded);
    bus->StartListening(AppConst::EVENT_ON_SKUNK_START_GO_OUT, this, &CounterUIHandler::OnSkunkStartGoOut);
    bus->StartListening(AppConst::EVENT_COIN_CHANGED, this, &CounterUIHandler::OnCoinChanged);
    bus->StartListeningObject(SceneStateLogic::EVENT_ON_CURRENT_SCENE_CHANGED, this, &CounterUIHandler::OnCurrentSceneChanged);
    if (auto* monitor = bgmBeatMonitor.get()) {
        rt::Ref<CounterUIHandler> self(this);
        // The beat callback is a lambda, so it cannot be removed by naming a method as the bus
        // listeners are. The id from Add is kept for OnDisable instead.
        _beatListener = monitor->OnBeatCallback().Add([self](int count) {
            if (auto* h = self.get()) h->OnBeat(count);
        });
    }
}

void CounterUIHandler::OnDisable() {
    auto* bus = EventManager::Instance();
    bus->StopListening(AppConst::EVENT_ON_CUSTOMER_ORDER, this, &CounterUIHandler::OnCustomerOrder);
    bus->StopListening<int>(AppConst::EVENT_ON_CUSTOMER_CHAT_BALLOON_TAPPED, this, &CounterUIHandler::OnChatBalloonTapped);
    bus->StopListening(AppConst::EVENT_ON_KITCHEN_CANCELED, this, &CounterUIHandler::OnKitchenCanceled);
    bus->StopListening(AppConst::EVENT_ON_COMPLETION_SCENE_ENDED, this, &CounterUIHandler::OnCompletionSceneEnded);
    bus->StopListening(AppConst::EVENT_ON_INTERSTITIAL_HANDLE_ENDED, this, &CounterUIHandler::OnInterstitialHandleEnded);
    bus->StopListening(AppConst::EVENT_ON_SKUNK_START_GO_OUT, this, &CounterUIHandler::OnSkunkStartGoOut);
    bus->StopListening(AppConst::EVENT_COIN_CHANGED, this, &CounterUIHandler::OnCoinChanged);
    bus->StopListeningObject(SceneStateLogic::EVENT_ON_CURRENT_SCENE_CHANGED, this, &CounterUIHandler::OnCurrentSceneChanged);
    // An id of -1 means that nothing is registered. Resetting it below keeps a second disable from
    // removing a listener twice.
    if (auto* monitor = bgmBeatMonitor.get(); monitor && _beatListener >= 0) monitor->OnBeatCallback().Remove(_beatListener);
    _beatListener = -1;
}

void CounterUIHandler::Start() {
    UIHandlerBase::Start();
    // Fills a button field that was not assigned by searching the root's children by name: first
    // the child itself, then what Find returns below it. The first match wins. With no match the
    // field stays empty, and bind skips it.
    auto findButton = [this](rt::Ref<rt::GameObject>& field, const char* name) {
        if (field) return;
        for (rt::Transform* t : transform()->root()->children())
            if (rt::Transform* found = t->name() == name ? t : t->Find(name)) {
                field = found->gameObject();
                return;
            }
    };
    findButton(homeButtonObject, "Button_Home");
    findButton(themeShopButtonObject, "Button_ThemeShop");
    findButton(collectionButtonObject, "Button_Zukan");
    rt::Ref<CounterUIHandler> self(this);
    auto bind = [self](rt::GameObject* go, void (CounterUIHandler::*fn)()) {
        if (auto* b = go ? go->GetComponent<rt::Button>() : nullptr)
            b->onClick.Add([self, fn] {
                if (auto* h = self.get()) (h->*fn)();
            });
    };
    bind(homeButtonObject.get(), &CounterUIHandler::OnHomeButtonClicked);
    bind(themeShopButtonObject.get(), &CounterUIHandler::OnThemeShopButtonClicked);
    bind(collectionButtonObject.get(), &CounterUIHandler::OnCollectionsButtonClicked);
    // Fetched before the two calls below, which both use it. SetUIButtonsVisible comes last and
    // refreshes the glow again, because the refresh does nothing until _buttonsVisible is set.
    if (auto* shop = themeShopButtonObject.get()) _themeShopButtonAnimator = shop->GetComponent<rt::Animator>();
    RefreshThemeShopGlow();
    SetUIButtonsVisible(true);
}

void CounterUIHandler::OnDestroy() {
    for (auto* b : {nigiriMenuButton.get(), gunkanMenuButton.get(), makiMenuButton.get()})
        if (b)
            if (auto* image = b->GetComponent<rt::Image>()) image->sprite.reset();
    if (auto* replay = replayButton.get())
        if (auto* image = replay->GetComponent<rt::Image>()) image->sprite.reset();
}

// Returns early while the buttons are hidden: enabling the animator then would undo what
// SetUIButtonsVisible(false) has just switched off.
void CounterUIHandler::RefreshThemeShopGlow() {
    rt::Animator* a = _themeShopButtonAnimator.get();
    if (!a || !_buttonsVisible) return;
    a->set_enabled(true);
    a->SetBool("Active", ThemeManager::Instance()->IsAvailableForPurchase());
}

void CounterUIHandler::SetUIButtonsVisible(bool visible) {
    // Set first, because RefreshThemeShopGlow at the end reads it.
    _buttonsVisible = visible;
    if (auto* home = homeButtonObject.get()) home->SetActive(visible);
    if (auto* album = collectionButtonObject.get()) album->SetActive(visible);
    // The shop button stays active for its glow to run on, but hidden it is neither seen nor pressed.
    if (auto* shop = themeShopButtonObject.get()) {
        for (auto* g : shop->GetComponentsInChildren<rt::Graphic>(true)) g->set_enabled(visible);
        for (auto* b : shop->GetComponentsInChildren<rt::Button>(true)) b->set_interactable(visible);
        if (auto* a = _themeShopButtonAnimator.get()) a->set_enabled(visible);
    }
    if (visible) RefreshThemeShopGlow();
}

// Switching off is immediate, with no animation. Switching on also clears the hidden flag that
// OnKitchenMenuButtonClicked set.
void CounterUIHandler::SetMenuButtonsActivated(bool activated) {
    rt::Animator* a = uiAnimator.get();
    if (!a) return;
    if (!activated) {
        a->gameObject()->SetActive(false);
        return;
    }
    a->gameObject()->SetActive(true);
    // A menu hidden for the last kitchen comes back showing.
    if (a->HasParameter(BOOL_NAME_HIDDEN)) a->SetBool(BOOL_NAME_HIDDEN, false);
    // A poll left over from HideCounterView would end by deactivating the menu that has just been
    // shown, so it is stopped first.
    StopRoutine(_menuPoll);
    _menuPoll = StartRoutine(WaitForMenuState("Idle", false));
}

// Looks at the end of each frame whether the animator has settled in the named state, for at most
// kMenuPollFrames frames. Running out of frames is treated like success, so a menu that never
// reaches the state is still deactivated when asked. The name is taken by value because the
// routine outlives the call that started it.
rt::Routine CounterUIHandler::WaitForMenuState(std::string state, bool deactivateAfter) {
    for (int frame = 0; frame < kMenuPollFrames; ++frame) {
        co_await rt::EndOfFrame();
        rt::Animator* a = uiAnimator.get();
        if (!a) co_return;
        if (!a->IsInTransition() && a->GetCurrentAnimatorStateInfo().IsName(state)) break;
    }
    if (deactivateAfter)
        if (auto* a = uiAnimator.get()) a->gameObject()->SetActive(false);
}

void CounterUIHandler::SetCamerasEnabled(bool enabled) {
    for (const auto& c : cameras)
        if (auto* cam = c.get()) cam->set_enabled(enabled);
    // The counter's interface belongs to its view: the coins and menu go with the cameras,
    // or they would float over the scene in front.
    if (auto* canvas = CounterCanvas()) canvas->set_enabled(enabled);
}

// Prefers the canvas beside the scaler and falls back to one above this object. The root canvas is
// returned so that switching it takes the whole interface along; the result is null when neither
// is found.
rt::Canvas* CounterUIHandler::CounterCanvas() const {
    if (auto* scaler = canvasScaler.get())
        if (auto* canvas = scaler->GetComponent<rt::Canvas>()) return canvas->rootCanvas();
    auto* canvas = GetComponentInParent<rt::Canvas>();
    return canvas ? canvas->rootCanvas() : nullptr;
}

// With menuEnabled false, the view returns and the home, shop and album buttons are hidden, but
// the menu keeps its present state.
void CounterUIHandler::ShowCounterView(bool menuEnabled) {
    SetCamerasEnabled(true);
    if (menuEnabled) SetMenuButtonsActivated(true);
    SetUIButtonsVisible(menuEnabled);
}

// Cameras and buttons go at once, while the menu object stays active until its Hidden state is
// reached or the poll runs out. The old poll is stopped first, so that a single one watches the
// menu.
void CounterUIHandler::HideCounterView() {
    SetCamerasEnabled(false);
    SetUIButtonsVisible(false);
    StopRoutine(_menuPoll);
    // The routine stops with a deactivated handler; the menu then just goes.
    if (isActiveAndEnabled())
        _menuPoll = StartRoutine(WaitForMenuState("Hidden", true));
}

// A sound that is still playing is not restarted, so quick presses do not cut it off.
void CounterUIHandler::PlayKitchenButtonSE() {
    if (auto* se = kitchenButtonSE.get(); se && se->clip && !se->isPlaying()) se->Play();
}

// Setting the hidden flag starts the menu's way out during the delay before the scene change;
// HideCounterView later waits for the state it leads to. Controllers without that parameter are
// left alone.
void CounterUIHandler::OnKitchenMenuButtonClicked(KitchenType kitchenType) {
    if (IsRoutineRunning(_kitchenStart)) return;  // one kitchen at a time
    if (auto* a = uiAnimator.get(); a && a->HasParameter(BOOL_NAME_HIDDEN)) a->SetBool(BOOL_NAME_HIDDEN, true);
    _kitchenStart = StartRoutine(StartKitchenLater(kitchenType));
}

// While this waits, _kitchenStart counts as running, and that is what turns away further clicks
// and balloon taps. BgmClip is added only when a current theme config is found, so the receiver
// has to cope without it.
rt::Routine CounterUIHandler::StartKitchenLater(KitchenType kitchenType) {
    co_await rt::Seconds(kKitchenMenuButtonDelay);
    TransitionParam param{{"KitchenType", kitchenType}};
    if (auto* changer = themeChnager.get())
        if (auto* list = changer->themeConfigList.get())
            if (const ThemeConfig* config = list->GetCurrentThemeConfig()) param["BgmClip"] = config->bgm;
    StateManager::Instance()->Request(API::GoToNextScene, this, std::move(param));
}

// A tap counts only while the menu is showing, the counter is the current scene and no kitchen is
// on its way. A missing animator counts as a showing menu, so the balloon works without one. Two
// taps in the same frame can both get this far, but a frame later the guard in
// OnKitchenMenuButtonClicked lets just the first one through.
void CounterUIHandler::OnChatBalloonTapped(int orderId) {
    rt::Animator* menu = uiAnimator.get();
    const bool menuShown = !menu || menu->gameObject()->activeInHierarchy();
    if (!menuShown || StateManager::Instance()->GetCurrentScene() != ST::CounterScene) return;
    if (IsRoutineRunning(_kitchenStart)) {
        rt::Log::Debug("CounterUIHandler: a kitchen is on its way; the balloon tap is ignored");
        return;
    }
    PlayKitchenButtonSE();
    rt::Ref<CounterUIHandler> self(this);
    const KitchenType kitchen = KitchenOfOrder(orderId);
    StartRoutine(DelayedCallbackWithFrames(1, [self, kitchen] {
        if (auto* h = self.get()) h->OnKitchenMenuButtonClicked(kitchen);
    }));
}

// The view comes back while the home, shop and album buttons stay hidden; ShowCounterView(true)
// returns them together with the menu.
void CounterUIHandler::OnCompletionSceneEnded() {
    SetCamerasEnabled(true);
    SetUIButtonsVisible(false);
}

void CounterUIHandler::OnSkunkStartGoOut() {
    if (auto* replay = replayButton.get()) replay->gameObject()->SetActive(true);
}

// The kitchens hide the whole counter view, whereas the fainting cut scene switches just the
// cameras and canvas, so menu and buttons come back from it as they were.
void CounterUIHandler::OnCurrentSceneChanged(const SceneStateLogic::OnCurrentSceneChangedEventParam& p) {
    const ST from = p.OldScene, to = p.NewCurrentScene;
    if (from == ST::CounterScene && (to == ST::NigiriAquariumScene || to == ST::GunkanKitchenScene || to == ST::MakiKitchenScene))
        HideCounterView();
    if (from == ST::CounterScene && to == ST::CustomerSyncopeCutScene) SetCamerasEnabled(false);
    if (from == ST::CustomerSyncopeCutScene && to == ST::CounterScene) SetCamerasEnabled(true);
    // Completes a return to the start that was confirmed while the dialog was still the current
    // scene. The flag is cleared before the request, so one answer leads to one return.
    if (_returnToStartPending && from == ST::ConfirmDialog && to == ST::CounterScene) {
        _returnToStartPending = false;
        ReturnToStart();
    }
}

// Fires on every eighth beat: counts 7, 15 and 23 pass the test, 0 does not. Requiring the Idle
// state keeps the pulse out of the menu's showing and hiding.
void CounterUIHandler::OnBeat(int count) {
    rt::Animator* a = uiAnimator.get();
    if (!a || !a->gameObject()->activeInHierarchy() || (count + 1) % 8 != 0) return;
    if (a->GetCurrentAnimatorStateInfo().IsName("Idle")) a->SetTrigger(TRIGGER_NAME_BEAT);
}

// The shop button's object stays active while hidden, so visibility is checked here as well.
void CounterUIHandler::OnThemeShopButtonClicked() {
    if (!_buttonsVisible) return;
    PlayUIButtonSE();
    StateManager::Instance()->Request(API::PushScene, this, TransitionParam{{"SceneType", ST::ThemeShopScene}});
}

void CounterUIHandler::OnCollectionsButtonClicked() {
    PlayUIButtonSE();
    StateManager::Instance()->Request(API::PushScene, this, TransitionParam{{"SceneType", ST::CollectionsScene}});
}

// Asks before leaving, and any answer but yes changes nothing. The answer can arrive before the
// counter is current again; the return is then put off until OnCurrentSceneChanged sees the dialog
// give way to the counter.
void CounterUIHandler::OnHomeButtonClicked() {
    PlayUIButtonSE();
    auto param = std::make_shared<DialogParam>(DialogParam::DialogType::ReturnToStart);
    rt::Ref<CounterUIHandler> self(this);
    DialogCallback callback = [self](const DialogParam& answer) {
        auto* h = self.get();
        if (!h || answer.dialogResultType != DialogParam::DialogResultType::YesButtonSelected) return;
        if (StateManager::Instance()->GetCurrentScene() == ST::CounterScene)
            h->ReturnToStart();
        else
            h->_returnToStartPending = true;
    };
    StateManager::Instance()->Request(
        API::PushScene, this,
        TransitionParam{{"SceneType", ST::ConfirmDialog}, {"dialogParam", param}, {"Callback", callback}});
}

void CounterUIHandler::ReturnToStart() { StateManager::Instance()->Request(API::GoBackToPrevScene, this); }

void CounterUIHandler::OnReplayButtonClick() {
    PlayUIButtonSE();
    StateManager::Instance()->Request(API::ReloadCurrentScene, this);
}

// The back key acts as the home button and only while that button is showing, so it does nothing
// when the buttons are hidden for a kitchen.
void CounterUIHandler::OnBackKeyDown() {
    if (auto* home = homeButtonObject.get(); home && home->activeInHierarchy()) OnHomeButtonClicked();
}

RT_REGISTER_COMPONENT(CounterUIHandler);

}  // namespace sushi
