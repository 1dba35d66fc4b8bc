#pragma once
#include <optional>
#include <vector>

#include "game/audio/HeldAudioClips.h"
#include "game/app/AutoplayTarget.h"
#include "game/data/SushiConfig.h"
#include "game/flow/SceneStateLogic.h"
#include "game/kitchen/base/OperationGuide.h"
#include "game/kitchen/physics/RigidbodyMover.h"
#include "game/ui/UIHandlerBase.h"
#include "runtime/anim/Animator.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Button.h"

namespace sushi {

class AquariumFish;

// The aquarium's input and flow: vertical drags move the camera up and down the tank, a tap
// catches a fish and goes on to the nigiri kitchen with its topping, back returns to the counter.
class AquariumUIHandler : public UIHandlerBase, public AutoplayTarget {
public:
    enum class State : int { InitialScrolling = 0, Steady = 1, Dragging = 2, InertialMoving = 3 };

    rt::Ref<rt::Animator> mainAnimator;          // serialized
    rt::Ref<rt::Camera> aquariumCamera;          // serialized
    rt::Ref<RigidbodyMover> cameraMover;         // serialized
    rt::Ref<RigidbodyRotator> cameraRotator;     // serialized
    rt::Ref<rt::AudioSource> bgmAudioSource;     // serialized
    rt::Ref<rt::AudioSource> sloshSE;            // serialized
    rt::Ref<OperationGuide> operationGuide;      // serialized
    // Scene files carry no click bindings: the handler binds its back button itself.
    rt::Ref<rt::Button> backButton;              // serialized

    static void Describe(rt::Fields<AquariumUIHandler>& f) {
        auto base = f.template As<UIHandlerBase>();
        UIHandlerBase::Describe(base);
        f.Field("mainAnimator", &AquariumUIHandler::mainAnimator)
            .Field("aquariumCamera", &AquariumUIHandler::aquariumCamera)
            .Field("cameraMover", &AquariumUIHandler::cameraMover)
            .Field("cameraRotator", &AquariumUIHandler::cameraRotator)
            .Field("bgmAudioSource", &AquariumUIHandler::bgmAudioSource)
            .Field("sloshSE", &AquariumUIHandler::sloshSE)
            .Field("operationGuide", &AquariumUIHandler::operationGuide)
            .Field("backButton", &AquariumUIHandler::backButton);
    }

    static inline const std::string BOOL_NAME_HIDDEN = "Hidden";
    static constexpr float kCatchRayLength = 60;
    static constexpr float kSecondsToKitchen = 0.5f;
    // Two readings within one frame still give a finite speed.
    static constexpr float kMinDragSeconds = 1.0f / 120.0f;

    void OnBackButtonClicked();
    void OnBackKeyDown() override;
    IOperationGuide* GetOperationGuide() override { return operationGuide.get(); }

    State CurrentState() const { return _currentState; }
    bool IsFishSelected() const { return _isFishSelected; }
    bool IsClosing() const { return _isClosing; }
    // The canvas of the tank's own interface (its back button).
    rt::Canvas* TankCanvas() const;
    // A screen point whose tap would catch a fish now, if one is in sight: one of `wanted`
    // when there is one, else any.
    std::optional<rt::Vec2> CatchableFishPoint(std::optional<SushiConfig::NigiriNetaType> wanted = std::nullopt) const;
    // The headless player taps a fish in sight once the tank is still: the ordered topping's
    // when it can, else any.
    std::optional<Tap> NextAutoplayTap(const Context& context) override;

    // The guide for a camera at `y` between the mover's limits, and whether it runs reversed.
    static std::pair<OperationGuideType, bool> SwipeGuideFor(float y, float minY, float maxY);
    // The camera's push for a drag of `dy` pixels over `seconds` on a screen of that dpi factor.
    static float MoveAmount(float dy, float seconds, float dpiFactor, float moveAmountFactor);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ChangeState(State next);
    void MoveCamera(rt::Vec2 position);
    void SetLastPosition(rt::Vec2 position);
    void StartSwipeGuide();
    void TryCatch(rt::Vec2 screenPoint);
    AquariumFish* FishAt(rt::Vec2 screenPoint) const;
    void SelectFish(AquariumFish& fish);
    void Back();
    rt::Routine GoToKitchenAfterDelay();
    void OnCurrentSceneChanged(const SceneStateLogic::OnCurrentSceneChangedEventParam& p);
    void SetCanvasShown(bool shown);

    HeldAudioClips _heldClips;  // loaded here, let go when the scene goes

    bool _isClosing = false;
    rt::Vec2 _beginMousePosition{0, 0};
    rt::Vec2 _lastMousePosition{0, 0};
    double _lastMouseTimestamp = 0;
    std::string _layerNameMain = "AquaMain";
    std::string _layerNameBlur = "AquaBlur";
    int _layerMaskMain = 0;
    int _layerMaskBlur = 0;
    float _maxCameraY = 0;
    float _minCameraY = -30.72f;
    float _accelPosY = 0;
    float _dampPosRate = 2;
    float _moveAmountFactor = 0.15f;
    State _currentState = State::InitialScrolling;
    bool _isFishSelected = false;
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::AquariumUIHandler::State,
              {{"InitialScrolling", 0}, {"Steady", 1}, {"Dragging", 2}, {"InertialMoving", 3}});
