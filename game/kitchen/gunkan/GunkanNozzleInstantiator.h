#pragma once
#include <vector>

#include "game/kitchen/gunkan/GunkanNozzleConfig.h"
#include "game/kitchen/gunkan/NozzleRotationer.h"
#include "game/util/BehaviourEx.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/particles/ParticleSolver.h"
#include "runtime/render/Camera.h"

namespace sushi {

class GunkanNetaSpawner;

// The tank carousel: a row of topping tanks on a drum, one nozzle each. A tapped tank is the
// selected topping; a finger held over the piece pours it while the row slides out of the way.
class GunkanNozzleInstantiator : public BehaviourEx {
public:
    std::vector<rt::Ref<GunkanNozzleConfig>> configs;  // serialized
    rt::Ref<NozzleRotationer> nozzleRotationer;         // serialized
    rt::Ref<rt::GameObject> netaTankPrefab;             // serialized
    rt::Ref<rt::GameObject> nozzlePrefab;               // serialized
    float tankSpanX = 1;                                // serialized
    rt::Ref<rt::Camera> targetCamera;                   // serialized
    rt::Ref<rt::ParticleSolver> solver;                 // serialized
    rt::Ref<rt::Transform> netaObjectRoot;              // serialized; a template cannot point into the scene

    static void Describe(rt::Fields<GunkanNozzleInstantiator>& f) {
        f.Field("configs", &GunkanNozzleInstantiator::configs)
            .Field("nozzleRotationer", &GunkanNozzleInstantiator::nozzleRotationer)
            .Field("netaTankPrefab", &GunkanNozzleInstantiator::netaTankPrefab)
            .Field("nozzlePrefab", &GunkanNozzleInstantiator::nozzlePrefab)
            .Field("tankSpanX", &GunkanNozzleInstantiator::tankSpanX)
            .Field("targetCamera", &GunkanNozzleInstantiator::targetCamera)
            .Field("solver", &GunkanNozzleInstantiator::solver)
            .Field("netaObjectRoot", &GunkanNozzleInstantiator::netaObjectRoot);
    }

    static constexpr float kRaycastDistance = 15;
    static constexpr float kIconDepth = -0.5f;

    const std::vector<rt::Ref<rt::GameObject>>& Tanks() const { return _nozzleList; }
    int SelectedNetaTankIndex() const { return _indexSelectedNetaTankIndex; }
    bool IsScratching() const { return _isScratching; }
    GunkanNetaSpawner* SelectedSpawner() const;

    void OnSelectNetaTankStarted() { _isTankTouched = true; }
    void SelectNetaTank(int index);
    void DeselectNetaTank(int index);
    rt::GameObject* GetNextNozzleOfIndex(int index) const;
    rt::GameObject* GetPreviousNozzleOfIndex(int index) const;
    void UpdateNextNozzlePositionOfIndex(int index);
    void UpdatePreviousNozzlePositionOfIndex(int index);

protected:
    void Start() override;
    void OnDisable() override;
    // After the tanks' own Update: a touch that went down on a tank has marked it by then.
    void LateUpdate() override;

private:
    void CreateTank(int index, GunkanNozzleConfig* config, rt::Transform* container);
    void ActivateCurrentNozzle(bool& isPlateTouched);
    void DeactivateCurrentNozzle();
    rt::GameObject* TankAt(int index) const;

    std::vector<rt::Ref<rt::GameObject>> _nozzleList;
    bool _isScratching = false;
    int _indexSelectedNetaTankIndex = -1;
    bool _isTankTouched = false;
};

}  // namespace sushi
