/*
 * Turns particles into game objects at the end of each frame. LateUpdate copies the live particles
 * of each child system into a buffer kept for that system, asks ShouldConvert and CanConvert about
 * each, and has Spawn build a piece in world space. Converted particles are marked as expired in
 * the buffer, which is written back only if something changed. Derived classes steer this through
 * CanConvert, Spawn and OnParticleConverted.
 */
#include "game/kitchen/gunkan/ParticleToMeshConverter.h"

#include "game/util/BehaviourEx.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Layers.h"
#include "runtime/core/Random.h"

namespace sushi {

bool ParticleToMeshConverter::ShouldConvert(const rt::Particle& p) {
    if (p.remainingLifetime < kExpiringLifetime) return true;
    // Squared speed avoids a root. With a start lifetime of 4, a particle with 1.9 left moving at
    // 0.5 converts: 1.9 < 2 and 0.25 < 1.
    return p.remainingLifetime < p.startLifetime * kSettledLifetimeShare && glm::dot(p.velocity, p.velocity) < 1.0f;
}

void ParticleToMeshConverter::Awake() {
    for (rt::ParticleSystem* system : GetComponentsInChildren<rt::ParticleSystem>(true)) {
        _particleSystems.emplace_back(system);
        _particleDictionary[system].resize(static_cast<size_t>(std::max(0, system->main.maxParticles)));
    }
}

void ParticleToMeshConverter::OnDestroy() { _particleDictionary.clear(); }

void ParticleToMeshConverter::LateUpdate() {
    for (const auto& ref : _particleSystems) {
        rt::ParticleSystem* system = ref.get();
        if (!system) continue;
        auto& buffer = _particleDictionary[system];
        // Makes room when the system's limit has been raised since Awake.
        if (buffer.size() < static_cast<size_t>(system->main.maxParticles)) buffer.resize(static_cast<size_t>(system->main.maxParticles));
        const int count = system->GetParticles(buffer.data(), static_cast<int>(buffer.size()));
        // Particles simulated in the system's space are placed through its transform.
        const bool local = system->main.simulationSpace == rt::ParticleSystemSimulationSpace::Local;
        const rt::Transform* space = system->transform();
        bool changed = false;
        for (int i = 0; i < count; ++i) {
            rt::Particle& p = buffer[static_cast<size_t>(i)];
            // CanConvert is asked again for each particle, so a limit reached halfway through the
            // loop holds for the rest.
            if (!ShouldConvert(p) || !CanConvert()) continue;
            const rt::Quat own = rt::math::Euler(p.rotation3D);
            const rt::Vec3 position = local ? space->TransformPoint(p.position) : p.position;
            const rt::Quat rotation = local ? space->rotation() * own : own;
            // A particle that yields no piece stays alive and is tried again in the next frame.
            if (!Spawn(p, position, rotation)) continue;
            p.remainingLifetime = -1;
            changed = true;
        }
        // The marks exist only in the copy until now; without this call the same particles would
        // convert again.
        if (changed) system->SetParticles(buffer.data(), count);
    }
}

rt::GameObject* ParticleToMeshConverter::Spawn(const rt::Particle& particle, const rt::Vec3& position,
                                               const rt::Quat& rotation) {
    rt::Transform* parent = meshObjectParent.get();
    if (!parent || netaPrefabs.empty()) return nullptr;
    const size_t n = netaPrefabs.size();
    const rt::GameObject* prefab = (n >= 2 ? netaPrefabs[static_cast<size_t>(rt::Random::Range(0, static_cast<int>(n)))]
                                           : netaPrefabs.front()).get();
    if (!prefab) return nullptr;
    rt::GameObject* piece = rt::Instantiate(prefab, position, rotation, parent);
    rt::Transform* t = piece->transform();
    // The template's own scale is kept as a factor: scale 2 with start size 0.5 gives 1.
    t->set_localScale(t->localScale() * particle.startSize);
    const int layer = rt::LayerMask::NameToLayer("KitchenMain");
    if (layer >= 0) {
        piece->set_layer(layer);
        BehaviourEx::SetChildrenLayer(t, layer);
    }
    // Called last, so that a derived class gets the piece already placed, scaled and on its layer.
    OnParticleConverted(piece);
    return piece;
}

RT_REGISTER_COMPONENT(ParticleToMeshConverter);

}  // namespace sushi
