/*
 * Sprays grains from a single emitter that is created at the first touch and moved by later ones.
 * The converter added to it turns grains into decoration objects, using the type, templates and
 * budget passed on here. Lifting the finger only stops the emission; the emitter stays, so grains
 * already in the air can still settle and convert.
 */
#include "game/kitchen/maki/MakiDecoParticleBrush.h"

#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"

namespace sushi {

rt::ParticleSystem* MakiDecoParticleBrush::Emitter() const {
    rt::GameObject* go = _decoParticle.get();
    return go ? go->GetComponentInChildren<rt::ParticleSystem>(true) : nullptr;
}

void MakiDecoParticleBrush::SetBrushParticlePrefab(rt::GameObject* prefab) {
    if (_brushParticlePrefab.get() == prefab) return;
    // The old emitter goes first, so that the next touch builds one from the new template.
    DestroyEmitter();
    _brushParticlePrefab = prefab;
}

void MakiDecoParticleBrush::Configure(SushiConfig::MakiDecoType type, const std::vector<rt::Ref<rt::GameObject>>& prefabs) {
    decoType = type;
    // Kept here too, for an emitter that is yet to be made.
    brushPrefabs = prefabs;
    // An emitter kept from another decoration of the same template now makes this one's grains.
    if (rt::GameObject* emitter = _decoParticle.get())
        if (auto* converter = emitter->GetComponent<MakiParticleDeco>()) {
            converter->decoType = type;
            converter->netaPrefabs = prefabs;
        }
}

void MakiDecoParticleBrush::OnTouchHit(const rt::RaycastHit& hit) {
    if (!_decoParticle) {
        const rt::GameObject* prefab = _brushParticlePrefab.get();
        if (!prefab) return;
        rt::GameObject* emitter = rt::Instantiate(prefab, hit.point, prefab->transform()->rotation(), brushParent.get());
        auto* converter = emitter->AddComponent<MakiParticleDeco>();
        converter->decoType = decoType;
        converter->meshObjectParent = brushParent;
        converter->netaPrefabs = brushPrefabs;
        // The budget is shared with the brush, so replacing the emitter does not start the count
        // again.
        converter->budget = _budget;
        _decoParticle = emitter;
    } else {
        _decoParticle->transform()->set_position(hit.point);
    }
    if (rt::ParticleSystem* system = Emitter()) {
        system->Play();
        // A release switched the emission off, so it must be switched on again at each hit.
        system->emission.enabled = true;
    }
    if (SEPlayer* se = SE()) se->PlaySE(false);
}

void MakiDecoParticleBrush::OnMouseButtonUp() {
    if (rt::ParticleSystem* system = Emitter()) system->emission.enabled = false;
    if (SEPlayer* se = SE()) se->StopSE();
}

void MakiDecoParticleBrush::DestroyEmitter() {
    if (rt::GameObject* emitter = _decoParticle.get()) rt::Destroy(emitter);
    // An empty reference is what makes the next touch create a new emitter.
    _decoParticle = nullptr;
}

// The emitter hangs under brushParent, which need not be destroyed along with this brush.
void MakiDecoParticleBrush::OnDestroy() { DestroyEmitter(); }

RT_REGISTER_COMPONENT(MakiDecoParticleBrush);

}  // namespace sushi
