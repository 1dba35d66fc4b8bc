#pragma once
#include <map>
#include <vector>

#include "game/data/SushiConfig.h"
#include "game/events/EventObject.h"
#include "game/kitchen/gunkan/GunkanNetaSpawner.h"
#include "game/kitchen/gunkan/GunkanNozzleConfig.h"
#include "runtime/render/Texture2D.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Signal.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Camera.h"

namespace sushi {

// Reports true when pouring starts and false when it stops.
using NozzleActiveChangedEvent = rt::Signal<bool>;

// A nozzle per topping that follows the finger: while a touch is held over the piece, the
// selected topping's nozzle sits under the finger and pours; lifting the finger stops it. A
// touch that begins on the plate turns the plate instead and pours nothing until it lifts.
class GunkanNozzleControllerBase : public rt::Behaviour {
public:
    using NetaType = SushiConfig::GunkanNetaType;

    std::vector<rt::Ref<GunkanNozzleConfig>> configs;  // serialized; photo and camera entries last
    rt::Ref<rt::Camera> targetCamera;                  // serialized
    rt::Ref<rt::Transform> netaObjectRoot;             // serialized

    static void Describe(rt::Fields<GunkanNozzleControllerBase>& f) {
        f.Field("configs", &GunkanNozzleControllerBase::configs)
            .Field("targetCamera", &GunkanNozzleControllerBase::targetCamera)
            .Field("netaObjectRoot", &GunkanNozzleControllerBase::netaObjectRoot);
    }

    virtual NetaType GetSelectedNetaType() const = 0;
    virtual float NetaRaycastDistance() const = 0;

    bool IsTouchStarted() const { return _isTouchStarted; }
    void set_IsTouchStarted(bool value);
    bool IsScratching() const { return _isScratching; }
    NozzleActiveChangedEvent& OnNozzleActiveChanged() { return _onNozzleActiveChanged; }

    // The nozzle of a topping, or null.
    rt::GameObject* GetNozzle(NetaType type) const;
    GunkanNetaSpawner* GetSpawner(NetaType type) const;
    // The spawner pouring now (it may belong to a topping no longer selected).
    GunkanNetaSpawner* ActiveSpawner() const { return _activeSpawner.get(); }

    // Puts the processed photo on the photo topping's template.
    void UpdatePhotoNetaTexture(rt::Texture2D* texture);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    // Whether a touch going down may start pouring (the nigiri decoration's says no while a
    // slice is being dragged).
    virtual bool CanStartTouch() const { return true; }

    // Pours at the finger; reports a touch on the plate.
    void ActivateCurrentNozzle(bool& isPlateTouched);
    void DeactivateCurrentNozzle();

private:
    void OnPhotoNetaTextureUpdated(const EventObject& texture);
    static bool IsPouredPiece(const rt::Collider* collider, NetaType selected);

    std::map<NetaType, rt::Ref<rt::GameObject>> _nozzleList;
    rt::Ref<GunkanNetaSpawner> _activeSpawner;
    bool _isTouchStarted = false;
    bool _isScratching = false;
    NozzleActiveChangedEvent _onNozzleActiveChanged;
};

}  // namespace sushi
