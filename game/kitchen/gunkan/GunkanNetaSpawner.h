#pragma once
#include <memory>
#include <vector>

#include "game/audio/SEPlayer.h"
#include "game/kitchen/gunkan/GunkanNozzleConfig.h"
#include "game/kitchen/gunkan/GunkanParticleNeta.h"
#include "game/util/BehaviourEx.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"

namespace sushi {

// The pouring end of a nozzle: while switched on it makes pieces of its topping at its own
// position, at the topping's rate and up to its limit, each growing in with a sound; particle
// toppings are emitted instead and become pieces as they settle.
class GunkanNetaSpawner : public BehaviourEx {
public:
    using ModelType = GunkanNozzleConfig::GunkanNetaModelType;

    rt::Ref<rt::Transform> netaObjectRoot;                // serialized
    rt::Ref<GunkanNozzleConfig> nozzleConfig;             // serialized
    int basePhase = 2;                                    // serialized
    float creationFpsThreshold = 0;                       // serialized; not read
    ModelType modelType = ModelType::SoftbodyType;
    std::vector<rt::Ref<rt::GameObject>> templates;
    bool randomizeRotationX = true, randomizeRotationY = true, randomizeRotationZ = true;
    bool randomizePositionZ = false;
    int maxInstances = 100;
    float spawnInterval = 0.1f;
    rt::Vec3 emissionOffset{0, 0, 0};                     // serialized
    rt::Ref<rt::GameObject> netaParticle;                 // this spawner's emitter (particle toppings)

    static void Describe(rt::Fields<GunkanNetaSpawner>& f) {
        f.Field("netaObjectRoot", &GunkanNetaSpawner::netaObjectRoot)
            .Field("nozzleConfig", &GunkanNetaSpawner::nozzleConfig)
            .Field("basePhase", &GunkanNetaSpawner::basePhase)
            .Field("creationFpsThreshold", &GunkanNetaSpawner::creationFpsThreshold)
            .Field("emissionOffset", &GunkanNetaSpawner::emissionOffset);
    }

    static constexpr float kGrowFrom = 0.3f;
    static constexpr float kGrowSeconds = 0.5f;
    static constexpr float kSEMinDelay = 0.5f;

    bool IsNozzleActive() const { return _isNozzleActive; }
    void set_IsNozzleActive(bool active);
    // The end of a piece's growing in: it starts checking whether it has come to rest.
    void OnScaleNetaCompleted(rt::GameObject* piece);

    int phase = 0;
    int instances = 0;
    GunkanParticleNeta* ParticleNeta() const { return _gunkanParticleNeta.get(); }
    // Makes one piece now; null without templates.
    rt::GameObject* Spawn();
    bool IsSpawning() const;
    // The object and all its children go to the kitchen's layer.
    static void PutOnKitchenLayer(rt::GameObject* go);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void Configure();
    rt::Routine SpawnLoop(float delay);
    void SetEmission(bool on);

    bool _configured = false;
    bool _isNozzleActive = false;
    rt::RoutineHandle _spawnRoutine;
    rt::Ref<GunkanParticleNeta> _gunkanParticleNeta;
    rt::Ref<rt::AudioSource> _seAudioSource;
    std::unique_ptr<SEPlayer> _sePlayer;
};

}  // namespace sushi
