#pragma once
#include <functional>

#include "game/kitchen/gunkan/ParticleToMeshConverter.h"

namespace sushi {

// The converter of a particle topping: each piece its own collision group, settled at once
// when it is the kind that settles on touch, and no more pieces than the topping's limit.
class GunkanParticleNeta : public ParticleToMeshConverter {
public:
    int basePhase = 0;
    float spawnInterval = 0.1f;      // not read by the conversion
    int maxInstances = 100;
    int maxInstancesPerFrame = 1;    // not read by the conversion
    int collisionCountThreshold = 100;  // not read by the conversion
    std::function<void()> OnReachMaxInstancesCallback;

    static void Describe(rt::Fields<GunkanParticleNeta>& f) {
        auto base = f.template As<ParticleToMeshConverter>();
        ParticleToMeshConverter::Describe(base);
        f.Field("basePhase", &GunkanParticleNeta::basePhase)
            .Field("spawnInterval", &GunkanParticleNeta::spawnInterval)
            .Field("maxInstances", &GunkanParticleNeta::maxInstances)
            .Field("maxInstancesPerFrame", &GunkanParticleNeta::maxInstancesPerFrame)
            .Field("collisionCountThreshold", &GunkanParticleNeta::collisionCountThreshold);
    }

    bool ReachedMaxInstances() const { return _instances >= maxInstances; }
    int Instances() const { return _instances; }

protected:
    void Update() override;
    void OnParticleConverted(rt::GameObject* meshObject) override;
    bool CanConvert() const override { return !ReachedMaxInstances(); }

private:
    int _phase = 0;
    int _instances = 0;
};

}  // namespace sushi
