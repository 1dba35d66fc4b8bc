#pragma once
#include <memory>

#include "game/kitchen/maki/MakiDecoBrushBase.h"
#include "game/kitchen/maki/MakiParticleDeco.h"
#include "runtime/particles/ParticleSystem.h"

namespace sushi {

// Scatters grains where the finger is: one emitter follows the finger and sprays while it is
// held; the grains that settle become decoration objects.
class MakiDecoParticleBrush : public MakiDecoBrushBase {
public:
    static void Describe(rt::Fields<MakiDecoParticleBrush>& f) { DescribeBase(f); }

    const rt::GameObject* BrushParticlePrefab() const { return _brushParticlePrefab.get(); }
    // Another template destroys the emitter made from the current one.
    void SetBrushParticlePrefab(rt::GameObject* prefab);
    // The decoration's type and objects; the live emitter, if any, converts into them from now on.
    void Configure(SushiConfig::MakiDecoType type, const std::vector<rt::Ref<rt::GameObject>>& prefabs);

    rt::ParticleSystem* Emitter() const;
    rt::GameObject* EmitterObject() const { return _decoParticle.get(); }
    // The grains this visit's emitters have turned into objects, and how many they still may.
    const MakiGrainBudget& GrainBudget() const { return *_budget; }

protected:
    void OnTouchHit(const rt::RaycastHit& hit) override;
    void OnMouseButtonUp() override;
    void OnDestroy() override;

private:
    void DestroyEmitter();

    rt::Ref<rt::GameObject> _brushParticlePrefab;
    rt::Ref<rt::GameObject> _decoParticle;
    std::shared_ptr<MakiGrainBudget> _budget = std::make_shared<MakiGrainBudget>();
};

}  // namespace sushi
