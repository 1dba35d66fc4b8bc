#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/app/AutoplayTarget.h"
#include "game/kitchen/base/KitchenBaseUIHandler.h"
#include "game/kitchen/base/OperationGuide.h"
#include "game/kitchen/physics/AutoRotation.h"
#include "game/ui/CheckButtonDelayConfig.h"
#include "game/ui/UIAppearanceController.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"
#include "runtime/particles/ParticleSolver.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/Button.h"

namespace sushi {

class GunkanNetaTableViewController;
class GunkanNozzleConfig;
class GunkanNozzleControllerBase;
class GunkanNozzleInstantiator;

// The gunkan kitchen: the chosen topping pours from where the finger is into the seaweed cup
// on the turning rice; done sends the piece to the completion scene, back to the counter.
class GunkanUIHandler : public KitchenBaseUIHandler, public AutoplayTarget {
public:
    enum class State : int { NetaDropping = 0, Closing = 1 };

    rt::Ref<rt::Transform> syari;                                    // serialized
    rt::Ref<rt::Transform> tuentable;                                // serialized
    rt::Ref<rt::GameObject> platePrefab;                             // serialized
    rt::Ref<rt::Transform> netaObjectRoot;                           // serialized
    rt::Ref<UIAppearanceController> doneButtonAppearanceController;  // serialized
    rt::Ref<CheckButtonDelayConfig> checkButtonDelayConfig;          // serialized
    rt::Ref<rt::Button> photoNetaButton;                             // serialized; may be absent
    rt::Ref<rt::Texture> photoNetaIconMask;                          // serialized
    rt::Ref<rt::Texture> photoNetaIconOutline;                       // serialized
    rt::Ref<AutoRotation> autoRotation;                              // serialized
    rt::Ref<rt::Animator> _cameraAnimator;                           // serialized
    rt::Ref<OperationGuide> operationGuide;                          // serialized
    rt::Ref<rt::Button> doneButton;                                  // serialized: calls OnCompletionButtonClicked
    rt::Ref<rt::Button> backButton;                                  // serialized: calls OnBackButtonClicked
    rt::Ref<rt::ParticleSolver> solver;                              // serialized; may be absent
    // What the headless player reads: the menu and the nozzles.
    rt::Ref<GunkanNetaTableViewController> netaTableViewController;  // serialized; may be absent
    rt::Ref<GunkanNozzleControllerBase> nozzleController;            // serialized; may be absent

    static void Describe(rt::Fields<GunkanUIHandler>& f);

    static constexpr float kPlateRadiusOnFinish = 1.5f;
    static inline const std::string CAMERA_STAY_STATE = "Stay";

    void OnCompletionButtonClicked();
    void OnBackButtonClicked();
    void OnBackKeyDown() override;
    void OnPictureTaken(const std::string& path) override;
    IOperationGuide* GetOperationGuide() override { return operationGuide.get(); }
    void StartOperationGuideCoroutine() { StartOperationGuideCoroutineInternal(OperationGuideType::GunkanNeta); }
    void StopOperationGuideCoroutine() { StopOperationGuideCoroutineInternal(OperationGuideType::GunkanNeta); }

    State CurrentState() const { return _currentState; }
    bool IsFirstDroppingDone() const { return _isFirstDroppingDone; }
    // The poured pieces resting on the rice.
    int PiecesOnSyari() const;

    // The headless player (GunkanUIHandlerAutoplay.cpp): picks a topping, mostly the ordered
    // one, pours it with the finger over the cup until it is full enough, presses done.
    static constexpr int kAutoplayPieces = 24;
    static constexpr int kAutoplayPourFrames = 150;
    static constexpr int kAutoplayMaxPours = 8;
    static constexpr float kAutoplayOrderedShare = 0.8f;
    // Under the carousel's row of tanks, which hangs above the cup.
    static constexpr float kCarouselPourHeight = 0.5f;
    std::optional<Tap> NextAutoplayTap(const Context& context) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void FinishGunkan();
    void UpdatePhotoNetaButton();
    bool IsTouchOverDoneButton() const;
    int ChooseAutoplayTopping(const std::vector<rt::Ref<GunkanNozzleConfig>>& configs, int order) const;
    std::optional<Tap> AutoplayPour(rt::Camera* camera, float height);
    std::optional<Tap> NextCarouselTap(GunkanNozzleInstantiator& carousel, const Context& context);

    State _currentState = State::NetaDropping;
    bool _isFirstDroppingDone = false;
    // What the headless player has done here so far.
    int _autoplayPours = 0;
    int _autoplayWanted = 0;  // the topping it means to pour; 0 until chosen
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::GunkanUIHandler::State, {{"NetaDropping", 0}, {"Closing", 1}});
