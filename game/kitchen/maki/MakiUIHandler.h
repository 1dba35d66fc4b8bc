/*
 * Holds the state and controls of one visit to the maki kitchen, which moves through filling,
 * rolling, cutting, decorating and closing. _currentState decides what input means: the headless
 * player switches on it at each ask and acts only while fillings are selected, the roll is cut or
 * slices are decorated, and waits in the other states. In those three states it ends by pressing
 * the same doneButton, so that button's meaning depends on the state too. The _autoplay fields
 * carry its progress from one ask to the next, since each ask returns at most one tap or stroke.
 */
#pragma once
#include <string>
#include <vector>

#include "game/app/AutoplayTarget.h"
#include "game/data/SushiConfig.h"
#include "game/kitchen/base/KitchenBaseUIHandler.h"
#include "game/kitchen/base/OperationGuide.h"
#include "game/kitchen/physics/AutoRotation.h"
#include "game/ui/CheckButtonDelayConfig.h"
#include "game/ui/UIAppearanceController.h"
#include "runtime/anim/Animator.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/Button.h"

namespace sushi {

class CameraProjectionChange;
class CutNetaOperation;
class MakiDecorator;
class MakiNetaSpawner;

// The maki kitchen: fillings are dropped on the rice sheet, the bamboo mat rolls them up, the
// roll is cut by swipes, the kept slices stand on the turntable for decoration, and the piece
// is finished onto a plate.
class MakiUIHandler : public KitchenBaseUIHandler, public AutoplayTarget {
public:
    // NextAutoplayTap has a case for each value, so a new state needs a decision there as well:
    // act, or wait as Default, MakisuRolling and Closing do.
    enum class State : int { Default = 0, NetaSelecting = 1, MakisuRolling = 2, Cutting = 3, Decorating = 4, Closing = 5 };

    rt::Ref<rt::GameObject> platePrefab;                             // serialized
    std::vector<rt::Ref<rt::GameObject>> virtualCameras;             // serialized: intro, filling, cutting
    rt::Ref<CameraProjectionChange> cameraProjectionChange;          // serialized
    rt::Ref<rt::Animator> makisuAnimator;                            // serialized
    rt::Ref<rt::Renderer> makisuRenderer;                            // serialized
    rt::Ref<rt::AudioSource> makisuSE;                               // serialized
    rt::Ref<UIAppearanceController> doneButtonAppearanceController;  // serialized
    rt::Ref<CheckButtonDelayConfig> checkButtonDelayConfig;          // serialized
    // The headless player swipes only while this component is enabled. Once it is disabled, a
    // single cut is enough for the player to press done; with no cut made it keeps waiting.
    rt::Ref<CutNetaOperation> cutNetaOperation;                      // serialized
    // The headless player aims at this spawner's creationPoint with y set to 0, so its tap lands
    // at table height below the point rather than at the point itself.
    rt::Ref<MakiNetaSpawner> makiNetaSpawner;                        // serialized
    rt::Ref<rt::GameObject> makiDecorator;                           // serialized; may be absent
    rt::Ref<rt::GameObject> turnTable;                               // serialized
    rt::Ref<AutoRotation> autoRotation;                              // serialized
    rt::Ref<rt::Transform> decoMeshes;                               // serialized
    // The filling menu is looked up among this object's children. Without one the headless player
    // still taps the rice, but chooses no filling first.
    rt::Ref<rt::GameObject> netaSelector;                            // serialized
    // The decoration menu is looked up among this object's children. Without one the headless
    // player's plan stays empty and it goes straight to the done button.
    rt::Ref<rt::GameObject> decoSelector;                            // serialized
    rt::Ref<rt::Button> photoNetaButton;                             // serialized; may be absent
    rt::Ref<rt::Texture> photoNetaTextureOverlay;                    // serialized
    rt::Ref<rt::Texture> photoNetaIconMask;                          // serialized
    rt::Ref<rt::Texture> photoNetaIconOutline;                       // serialized
    rt::Ref<OperationGuide> operationGuide;                          // serialized
    rt::Ref<rt::Animator> buttonBackAnimator;                        // serialized
    rt::Ref<rt::GameObject> syariCenterHoleCap;                      // serialized
    rt::Ref<rt::Button> doneButton;                                  // serialized: calls OnCompletionButtonClicked
    rt::Ref<rt::Button> backButton;                                  // serialized: calls OnBackButtonClicked

    static void Describe(rt::Fields<MakiUIHandler>& f);

    // A std::string is built at run time, so it is inline rather than constexpr; inline lets
    // several source files include this header without clashing definitions.
    static inline const std::string BOOL_NAME_HIDDEN = "Hidden";
    static constexpr int _maxNumberOfCutting = 15;
    static constexpr float kMakisuHideDistance = 18;
    static constexpr float kTweenSpeed = 10;

    void OnCompletionButtonClicked();
    void OnBackButtonClicked();
    void OnBackKeyDown() override;
    void OnPictureTaken(const std::string& path) override;
    // Converting to the interface pointer needs the full OperationGuide type, hence its include
    // above where other components are only forward declared.
    IOperationGuide* GetOperationGuide() override { return operationGuide.get(); }

    State CurrentState() const { return _currentState; }
    bool IsNetaSpawned() const { return _isNetaSpawned; }
    bool IsFirstCuttingDone() const { return _isFirstCuttingDone; }

    // Each start and stop pair passes the same guide type, so a guide must be stopped through the
    // partner of the call that started it.
    void StartAddNetaOperationGuideCoroutine() { StartOperationGuideCoroutineInternal(OperationGuideType::MakiNeta); }
    void StopAddNetaOperationGuideCoroutine() { StopOperationGuideCoroutineInternal(OperationGuideType::MakiNeta); }
    void StartCutOperationGuideCoroutine() { StartOperationGuideCoroutineInternal(OperationGuideType::MakiCut); }
    void StopCutOperationGuideCoroutine() { StopOperationGuideCoroutineInternal(OperationGuideType::MakiCut); }
    void StartDecoOperationGuideCoroutine() { StartOperationGuideCoroutineInternal(OperationGuideType::MakiDeco); }
    void StopDecoOperationGuideCoroutine() { StopOperationGuideCoroutineInternal(OperationGuideType::MakiDeco); }

    // The headless player (MakiUIHandlerAutoplay.cpp): drops fillings, presses done, swipes
    // across the roll, presses done, sometimes decorates the slices, presses done.
    std::optional<Tap> NextAutoplayTap(const Context& context) override;
    // How many fillings the headless player drops this visit (it varies the roll's size).
    int AutoplayNetaTarget() const { return _autoplayNetaTarget; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void SetCurrentState(State next);
    rt::Routine StartSequence();
    void UpdateNetaSelecting();
    void UpdateMakisuRolling();
    void UpdateCutting();
    void UpdateDecorating();
    void StartMakisuRolling();
    void TryRollTrigger();
    void OnMakisuGetMaxHeightWhileRollUp();
    void OnMakisuGetMaxHeightWhileRollOut();
    void StartCutting();
    rt::Routine EnableCuttingLater();
    void OnCuttingDone();
    void SelectMakiBases();
    void StartDecorating();
    MakiDecorator* Decorator() const;
    rt::Routine ShowDoneButtonForDecorating();
    void TransitToCompletion();
    void OnCookingCompleted();
    void CloseKitchen();
    rt::Routine GoBackLater();
    void UpdatePhotoNetaIcon();
    bool IsTouchOverDoneButton() const;
    // NextAutoplayTap asks this first and returns nothing when it is false, so no counter moves
    // and no target is picked while another scene is current.
    bool IsOwnSceneCurrent() const;
    // The pointer to member lets one helper serve any float of the config, with the caller naming
    // the field and supplying a fallback for it.
    float Delay(float CheckButtonDelayConfig::*field, float fallback) const;

    State _currentState = State::Default;
    bool _isNetaSpawned = false;
    bool _isFirstCuttingDone = false;
    bool _makisuRollingUp = false;
    bool _rollTriggerPending = false;
    bool _cuttingStarted = false;
    // Zero means not chosen yet; the first ask in NetaSelecting picks 3, 8 or 24. The player also
    // stops short of it when the spawner reaches its maximum, or after 20 spare taps with
    // something on the rice: a target of 3 gives up at 23 taps.
    int _autoplayNetaTarget = 0;
    // Counts swipes handed out, whether or not they cut. It also picks the place along the roll,
    // modulo seven shares: 0.5, 0.3, 0.7 and so on, with the eighth swipe back at 0.5. After 12
    // swipes one cut is enough.
    int _autoplaySwipes = 0;
    // Counts taps on the rice sheet only, not those on menus or buttons. When the order gives no
    // filling, the item is this divided by 3, modulo the menu's size: taps 0 to 2 use item 0, taps
    // 3 to 5 item 1.
    int _autoplayTaps = 0;
    // The decorations the headless player puts on this visit's slices, in order (decided once).
    std::optional<std::vector<SushiConfig::MakiDecoType>> _autoplayDecoPlan;
    // Index of the next entry in the plan. It advances when a stroke is handed out or a sheet is
    // chosen, and jumps to the plan's end when the player gives up.
    size_t _autoplayDecoStep = 0;
    // Rises on each ask that still has a decoration to place, even one that returns a tap, and is
    // shared by the whole plan. The 901st such ask drops whatever is left.
    int _autoplayDecoWaits = 0;
    // An empty result means decorating is over and lets NextAutoplayTap press done; Wait() means
    // hold on. Mixing them up would close the kitchen early or stall it.
    std::optional<Tap> NextAutoplayDecoTap();
};

}  // namespace sushi

// Repeats the enum's names and numbers by hand, so a state added or renumbered there must be
// changed here too.
RT_ENUM_NAMES(sushi::MakiUIHandler::State, {{"Default", 0},
                                            {"NetaSelecting", 1},
                                            {"MakisuRolling", 2},
                                            {"Cutting", 3},
                                            {"Decorating", 4},
                                            {"Closing", 5}});
