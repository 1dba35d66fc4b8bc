#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/app/AppConst.h"
#include "game/data/SushiPlateInfo.h"
#include "game/ui/UIHandlerBase.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/ui/Button.h"

namespace sushi {

// What one kitchen adds to the shared finishing sequence.
struct FinishingOrder {
    AppConst::KitchenType kitchenType = AppConst::KitchenType::Nigiri;
    // The kitchen's topping enumeration (maki: then its decorations), for the log of counts.
    std::vector<const rt::EnumInfo*> netaEnums;
    const rt::GameObject* platePrefab = nullptr;
    std::function<void()> prepare;                                   // kitchen-specific, may be empty
    std::function<std::vector<rt::GameObject*>()> sushiObjects;      // what goes on the plate
    std::function<void(const std::vector<rt::GameObject*>&)> analyze;  // counts the toppings
    std::function<void(rt::GameObject* plate)> removeKitchenComponents;  // may be empty
    bool plateBeforeAnalyze = false;                                 // the maki kitchen's order
    // Takes the finished plate out of the kitchen; by default the sushi container keeps it.
    std::function<void(rt::GameObject* plate)> handOver;
};

// The base of the three kitchens' handlers: the camera button of the photo topping and the
// finishing sequence the done button runs once.
class KitchenBaseUIHandler : public UIHandlerBase {
public:
    rt::Ref<rt::Button> cameraButton;  // serialized; may be absent

    static void Describe(rt::Fields<KitchenBaseUIHandler>& f) {
        auto base = f.template As<UIHandlerBase>();
        UIHandlerBase::Describe(base);
        f.Field("cameraButton", &KitchenBaseUIHandler::cameraButton);
    }

    // A picture the camera saved; the kitchens with a photo topping override it.
    virtual void OnPictureTaken(const std::string& path) { (void)path; }
    // Plays the button sound and opens the camera.
    void OnCameraButtonClicked();
    // Asks the camera for a picture; the answer reaches OnPictureTaken while this kitchen is open.
    void ShowCameraView();

    bool IsCompleted() const { return _isCompleted; }

    // What every kitchen's handler does as its scene starts, on every visit: the manager learns
    // this scene's rice and turntable, and the counter and the height start afresh.
    template <typename Manager>
    static void StartKitchenVisit(Manager& manager, rt::Transform* syari, rt::Transform* turntable) {
        manager.SetSyari(syari);
        manager.SetTurntable(turntable);
        manager.ClearNetaCounter();
        manager.ResetMaxSushiHeight();
    }

    // Counts, measures and plates the sushi, hands the plate over and asks for the next scene.
    // Runs once: a second press of the done button gets null.
    template <typename Manager>
    rt::GameObject* FinishSushi(Manager& manager, const FinishingOrder& order);

protected:
    // Calls `method` of `handler` on each click of `button` while the handler lives.
    template <typename H>
    static void OnClick(rt::Button* button, H* handler, void (H::*method)()) {
        if (!button) return;
        rt::Ref<H> self(handler);
        button->onClick.Add([self, method] {
            if (H* h = self.get()) (h->*method)();
        });
    }

    // Without a camera the camera button goes; with one it opens the camera. Derived handlers
    // that override it call it.
    void Start() override;

    // Asks the state machine for the next scene (the completion scene).
    void RequestNextScene();
    // The state machine takes this kitchen's scene as the current one (no cut-scene in front).
    bool IsOwnSceneCurrent() const;
    // The finger is on that element (the done button does not make way for its own touch).
    static bool IsTouchOver(const rt::Component* element);
    static void HandToSushiContainer(rt::GameObject* plate);
    static void LogNetaCounts(const std::vector<const rt::EnumInfo*>& enums, const NetaCounterView& counts);
    static rt::GameObject* MakePlate(const rt::GameObject* prefab);

    bool _isCompleted = false;
};

template <typename Manager>
rt::GameObject* KitchenBaseUIHandler::FinishSushi(Manager& manager, const FinishingOrder& order) {
    if (_isCompleted) return nullptr;
    _isCompleted = true;
    if (order.prepare) order.prepare();

    std::vector<rt::GameObject*> sushi = order.sushiObjects ? order.sushiObjects() : std::vector<rt::GameObject*>{};
    rt::GameObject* plate = order.plateBeforeAnalyze ? MakePlate(order.platePrefab) : nullptr;
    if (order.analyze) order.analyze(sushi);
    LogNetaCounts(order.netaEnums, manager.GetAllNetaAndCount());
    const float height = manager.GetMaxSushiHeight(sushi);
    rt::Log::Debug("### height={:.2f}", height);

    if (!plate) plate = MakePlate(order.platePrefab);
    for (rt::GameObject* go : sushi)
        if (go && !go->IsDestroyed()) go->transform()->SetParent(plate->transform(), true);

    auto* info = plate->AddComponent<SushiPlateInfo>();
    info->kitchenType = order.kitchenType;
    info->netaAndCount = manager.GetAllNetaAndCount();
    info->sushiHeight = height;

    if (order.removeKitchenComponents) order.removeKitchenComponents(plate);
    // The plate leaves for the counter: what it carries moves from the kitchen's layer to the
    // plate's, out of the kitchen's light and into the counter's.
    SetChildrenLayer(plate->transform(), plate->layer());
    if (order.handOver) order.handOver(plate);
    else HandToSushiContainer(plate);
    RequestNextScene();
    return plate;
}

}  // namespace sushi
