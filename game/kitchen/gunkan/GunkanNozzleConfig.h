#pragma once
#include <memory>
#include <vector>

#include "game/data/SushiConfig.h"
#include "game/kitchen/base/IconItemBase.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Texture.h"

namespace sushi {

// How one gunkan topping pours: its piece templates, how they turn as they appear, how many a
// nozzle makes and how fast. A data asset: one template holding this component per topping.
class GunkanNozzleConfig : public rt::Component, public GunkanNetaIconItem {
public:
    enum class GunkanNetaModelType : int { SoftbodyType = 0, RigidbodyType = 1, ParticleType = 2, SpringBoneType = 3 };

    GunkanNetaModelType gunkanNetaModelType = GunkanNetaModelType::SoftbodyType;  // serialized
    std::vector<rt::Ref<rt::GameObject>> netaPrefabs;                             // serialized
    bool randomizeRotationX = true;                                               // serialized
    float rangeX1 = -360, rangeX2 = 360;                                          // serialized
    bool randomizeRotationY = true;                                               // serialized
    float rangeY1 = -360, rangeY2 = 360;                                          // serialized
    bool randomizeRotationZ = true;                                               // serialized
    float rangeZ1 = -360, rangeZ2 = 360;                                          // serialized
    bool randomizePositionZ = false;                                              // serialized
    float rangePositionZ1 = 0, rangePositionZ2 = 0;                               // serialized
    rt::Vec3 emissionOffset{0, -0.5f, 0};                                         // serialized; not read by the pouring
    int maxInstances = 300;                                                       // serialized
    int maxInstancesPerFrame = 1;                                                 // serialized
    float spawnInterval = 0.3f;                                                   // serialized
    rt::Ref<rt::GameObject> netaParticle;                                         // serialized: particle toppings' emitter
    rt::Ref<rt::AudioClip> seAudioClip;                                           // serialized
    // The menu picture; sprites are made from it when the config is first asked for its icon.
    rt::Ref<rt::Texture> iconTexture;                                             // serialized

    static void Describe(rt::Fields<GunkanNozzleConfig>& f) {
        f.Field("itemType", &GunkanNozzleConfig::itemType)
            .Field("gunkanNetaModelType", &GunkanNozzleConfig::gunkanNetaModelType)
            .Field("netaPrefabs", &GunkanNozzleConfig::netaPrefabs)
            .Field("randomizeRotationX", &GunkanNozzleConfig::randomizeRotationX)
            .Field("rangeX1", &GunkanNozzleConfig::rangeX1)
            .Field("rangeX2", &GunkanNozzleConfig::rangeX2)
            .Field("randomizeRotationY", &GunkanNozzleConfig::randomizeRotationY)
            .Field("rangeY1", &GunkanNozzleConfig::rangeY1)
            .Field("rangeY2", &GunkanNozzleConfig::rangeY2)
            .Field("randomizeRotationZ", &GunkanNozzleConfig::randomizeRotationZ)
            .Field("rangeZ1", &GunkanNozzleConfig::rangeZ1)
            .Field("rangeZ2", &GunkanNozzleConfig::rangeZ2)
            .Field("randomizePositionZ", &GunkanNozzleConfig::randomizePositionZ)
            .Field("rangePositionZ1", &GunkanNozzleConfig::rangePositionZ1)
            .Field("rangePositionZ2", &GunkanNozzleConfig::rangePositionZ2)
            .Field("emissionOffset", &GunkanNozzleConfig::emissionOffset)
            .Field("maxInstances", &GunkanNozzleConfig::maxInstances)
            .Field("maxInstancesPerFrame", &GunkanNozzleConfig::maxInstancesPerFrame)
            .Field("spawnInterval", &GunkanNozzleConfig::spawnInterval)
            .Field("netaParticle", &GunkanNozzleConfig::netaParticle)
            .Field("seAudioClip", &GunkanNozzleConfig::seAudioClip)
            .Field("iconTexture", &GunkanNozzleConfig::iconTexture);
    }

    SushiConfig::GunkanNetaType NetaType() const { return itemType; }
    // The menu icon (made from iconTexture once); null without a picture.
    std::shared_ptr<rt::Sprite> Icon();
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::GunkanNozzleConfig::GunkanNetaModelType,
              {{"SoftbodyType", 0}, {"RigidbodyType", 1}, {"ParticleType", 2}, {"SpringBoneType", 3}});
