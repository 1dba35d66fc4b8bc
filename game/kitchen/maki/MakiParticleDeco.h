#pragma once
#include <memory>

#include "game/data/SushiConfig.h"
#include "game/kitchen/gunkan/ParticleToMeshConverter.h"

namespace sushi {

// How many grains one visit may still turn into objects. Every grain that settles becomes one
// (no per-frame limit); the ceiling only keeps a finger held for minutes from filling the frame.
struct MakiGrainBudget {
    static constexpr int kCeilingPerVisit = 2000;
    int ceiling = kCeilingPerVisit;
    int converted = 0;
    bool Left() const { return converted < ceiling; }
};

// The grains of a scattering decoration: each grain that settles becomes a decoration object of
// the converter's type, frozen at once when it is the kind that freezes on touch.
class MakiParticleDeco : public ParticleToMeshConverter {
public:
    SushiConfig::MakiDecoType decoType = SushiConfig::MakiDecoType::None;  // serialized
    // Shared by the emitters of one visit; a converter without one has the ceiling to itself.
    std::shared_ptr<MakiGrainBudget> budget = std::make_shared<MakiGrainBudget>();

    static void Describe(rt::Fields<MakiParticleDeco>& f) {
        auto base = f.template As<ParticleToMeshConverter>();
        ParticleToMeshConverter::Describe(base);
        f.Field("decoType", &MakiParticleDeco::decoType);
    }

protected:
    void OnParticleConverted(rt::GameObject* meshObject) override;
    bool CanConvert() const override { return !budget || budget->Left(); }
};

}  // namespace sushi
