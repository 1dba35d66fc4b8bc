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
#include "runtime/particles/ParticleSolver.h"
#include "runtime/ui/Button.h"

namespace rt {
class Scene;
}

namespace sushi {

class CutNetaOperation;
class NigiriNetaConfig;
class NigiriNetaSpawner;

// The nigiri kitchen: the caught fish drops onto the board and is cut, the kappa cut-scene plays,
// then slices of that fish are stacked on the rice and the piece is finished onto a plate.
class NigiriUIHandler : public KitchenBaseUIHandler, public AutoplayTarget {
public:
    enum class State : int { Initial = 0, NetaCutting = 1, TransitingToNetaStacking = 2, NetaStacking = 3, Closing = 4 };

    rt::Ref<rt::Animator> buttonBackAnimator;                        // serialized
    std::vector<rt::Ref<rt::GameObject>> virtualCameras;             // serialized: the first frames the board
    rt::Ref<UIAppearanceController> doneButtonAppearanceController;  // serialized
    rt::Ref<CheckButtonDelayConfig> checkButtonDelayConfig;          // serialized
    rt::Ref<CutNetaOperation> cutNetaOperation;                      // serialized
    rt::Ref<rt::Transform> cuttableFishParent;                       // serialized
    rt::Ref<NigiriNetaSpawner> netaSpawner;                          // serialized
    rt::Ref<rt::Transform> syari;                                    // serialized
    rt::Ref<rt::Transform> turnTable;                                // serialized
    rt::Ref<rt::GameObject> platePrefab;                             // serialized
    rt::Ref<rt::ParticleSolver> solver;                              // serialized
    rt::Ref<rt::AudioSource> netaLandingSE;                          // serialized
    // The decoration's object; switched on with the stacking phase. May be absent.
    rt::Ref<rt::GameObject> nigiriDecorator;                         // serialized
    rt::Ref<rt::GameObject> decoSelector;                            // serialized
    rt::Ref<AutoRotation> autoRotation;                              // serialized
    rt::Ref<OperationGuide> operationGuide;                          // serialized
    rt::Ref<rt::Button> doneButton;                                  // serialized: calls OnCompletionButtonClicked
    rt::Ref<rt::Button> backButton;                                  // serialized: calls OnBackButtonClicked

    static void Describe(rt::Fields<NigiriUIHandler>& f);

    static inline const std::string BOOL_NAME_HIDDEN = "Hidden";
    static inline const std::string KAPPA_TRANSITION_SCENE = "Transition_kappa";
    static constexpr float kTurntableDrop = 50;
    static constexpr int kCutRaycastCount = 10;
    static constexpr float kCameraSwitchDelay = 0.1f;
    // A cut-scene that has not loaded by then is given up, and stacking starts anyway.
    static constexpr float kKappaSceneTimeout = 10.0f;

    void OnCompletionButtonClicked();
    void OnBackButtonClicked();
    void OnBackKeyDown() override;
    IOperationGuide* GetOperationGuide() override;

    State CurrentState() const { return _currentState; }
    bool IsFirstCuttingDone() const { return _isFirstCuttingDone; }
    bool IsFirstStackingDone() const { return _isFirstStackingDone; }
    bool IsStartFailed() const { return _startFailed; }
    const NigiriNetaConfig* NetaConfig() const { return _netaConfig.get(); }

    // The headless player (NigiriUIHandlerAutoplay.cpp): swipes across the fish a few times,
    // presses done, drags slices from the holder onto the rice and presses done again.
    static constexpr int kAutoplayCuts = 3;
    static constexpr int kAutoplaySlices = 2;
    std::optional<Tap> NextAutoplayTap(const Context& context) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void ChangeState(State next);
    void OnEnterNetaCutting();
    void OnEnterTransitingToNetaStacking();
    void OnEnterNetaStacking();
    void OnEnterClosing();
    void GoToStacking(bool checkCuts);
    void UpdateCutting();
    void UpdateStacking();
    void OnSceneLoaded(rt::Scene& scene);
    void OnSceneLoadFailed();
    void StartStackingFromCutScene();
    rt::Routine StackingAfterCameraSwitch();
    rt::Routine GiveUpWaitingForCutScene();
    void OnFishReplaced();
    void PlaceFish();
    rt::Routine UseDistanceFieldNextFrame();
    void OnNetaLanding();
    void FinishNigiri();
    bool IsTouchOverDoneButton() const;

    rt::Ref<NigiriNetaConfig> _netaConfig;
    bool _isFirstCuttingDone = false;
    bool _isFirstStackingDone = false;
    State _currentState = State::Initial;
    bool _cutSceneHandled = false;
    // The fish's configuration or template is missing: back may leave from Initial.
    bool _startFailed = false;
    bool _softbodyFish = false;
    rt::RoutineHandle _cutSceneTimeout;
    int _sceneLoadedListener = 0;
    // What the headless player has done here so far.
    int _autoplaySwipes = 0;
    int _autoplayDrags = 0;
    // Whether this visit's piece gets a decoration (decided once the first slice lands), which
    // one, and whether it got it.
    enum class AutoplayDeco { Undecided, Skip, Planned, Done };
    AutoplayDeco _autoplayDeco = AutoplayDeco::Undecided;
    SushiConfig::NigiriDecoType _autoplayDecoType = SushiConfig::NigiriDecoType::None;
    int _autoplayMenuArrowTaps = 0;
    int _autoplayMenuWaits = 0;
    std::optional<Tap> NextAutoplayDecoTap();
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::NigiriUIHandler::State, {{"Initial", 0},
                                              {"NetaCutting", 1},
                                              {"TransitingToNetaStacking", 2},
                                              {"NetaStacking", 3},
                                              {"Closing", 4}});
