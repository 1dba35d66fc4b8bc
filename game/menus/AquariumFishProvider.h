#pragma once
#include <map>
#include <vector>

#include "game/flow/SceneStateLogic.h"
#include "game/menus/AquariumFish.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"

namespace sushi {

// Fills the tank with fish when it is made (each template's copies and the schools behind
// them), dims the light as the camera goes down, and hides the fish while the nigiri kitchen
// is in front.
class AquariumFishProvider : public rt::Behaviour {
public:
    using NetaType = SushiConfig::NigiriNetaType;

    std::vector<rt::Ref<rt::GameObject>> fishPrefabs;  // serialized
    rt::Ref<rt::Transform> fishParent;                 // serialized
    float waterDepthZeroPoint = 0;                     // serialized
    float waterDepth = 0;                              // serialized
    bool restrictOrbitRange = false;                   // serialized
    float minOrbitAngle = 0;                           // serialized
    float maxOrbitAngle = 360;                         // serialized
    rt::Ref<rt::Light> directionalLight;               // serialized

    static void Describe(rt::Fields<AquariumFishProvider>& f) {
        f.Field("fishPrefabs", &AquariumFishProvider::fishPrefabs)
            .Field("fishParent", &AquariumFishProvider::fishParent)
            .Field("waterDepthZeroPoint", &AquariumFishProvider::waterDepthZeroPoint)
            .Field("waterDepth", &AquariumFishProvider::waterDepth)
            .Field("restrictOrbitRange", &AquariumFishProvider::restrictOrbitRange)
            .Field("minOrbitAngle", &AquariumFishProvider::minOrbitAngle)
            .Field("maxOrbitAngle", &AquariumFishProvider::maxOrbitAngle)
            .Field("directionalLight", &AquariumFishProvider::directionalLight);
    }

    static constexpr float kFollowerZeal = 1.5f;

    float CurrentWaterDepth() const { return _currentWaterDepth; }
    const std::map<NetaType, std::vector<rt::Ref<AquariumFish>>>& FishDictionary() const { return _fishDictionary; }

    // The school's places behind a leader of that size, drawn in order from the one generator.
    static std::vector<rt::Vec3> SchoolOffsets(const rt::Vec3& leaderSize, int followers);
    // 0, -1, 1, -2, 2 ... for positions 0, 1, 2, 3, 4 ... of a row.
    static int VerticalFactor(int position);
    // The light at that depth below the surface, for a tank that deep.
    static float LightIntensity(float depth, float waterDepth, float maxIntensity);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void CreateFish();
    void CreateFollower(AquariumFish& leader, const rt::GameObject& prefab, const rt::Vec3& offset);
    void SetFishActive(bool active);
    void OnCurrentSceneChanged(const SceneStateLogic::OnCurrentSceneChangedEventParam& p);

    rt::Ref<rt::Camera> _targetCamera;
    std::map<NetaType, std::vector<rt::Ref<AquariumFish>>> _fishDictionary;
    rt::Ref<rt::Transform> _cameraHolderTransform;
    float _maxLightIntensity = 1;
    float _currentWaterDepth = -1;
};

}  // namespace sushi
