/*
 * Pours one nozzle's topping in one of two ways, chosen by the model type in its configuration.
 * Soft and rigid pieces are instantiated one by one by a timed routine, while particle toppings
 * come from an emitter whose converter turns them into pieces. Both start and stop through the
 * nozzle switch, which makes sure the configuration has been applied first. The instance count is
 * only ever raised here, so the limit covers pieces made, not pieces still present.
 */
#include "game/kitchen/gunkan/GunkanNetaSpawner.h"

#include "game/kitchen/gunkan/GunkanNeta.h"
#include "game/kitchen/gunkan/GunkanParticleNeta.h"
#include "game/kitchen/physics/BaseImmobilizer.h"
#include "game/util/ParticleSystemUtils.h"
#include "runtime/anim/Tween.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Layers.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/particles/ParticleSystem.h"

namespace sushi {

void GunkanNetaSpawner::Awake() {
    // The audio source has to exist before Configure, which gives it its clip and loop setting.
    auto* source = gameObject()->AddComponent<rt::AudioSource>();
    source->playOnAwake = false;
    _seAudioSource = source;
    _sePlayer = std::make_unique<SEPlayer>(source);
}

void GunkanNetaSpawner::Start() { Configure(); }

void GunkanNetaSpawner::OnDisable() {
    // Routines end with the component; pouring stops with it.
    _spawnRoutine = {};
    // Going through the setter also silences a particle topping's emitter and sound. The switch is
    // then off, so enabling the component again does not resume the pour until the nozzle is
    // switched on anew.
    if (_isNozzleActive) set_IsNozzleActive(false);
}

void GunkanNetaSpawner::Configure() {
    // Start and the nozzle switch both call this, whichever comes first; the flag is set before
    // the configuration is checked, so a missing one is warned about once and not looked for
    // again.
    if (_configured) return;
    _configured = true;
    GunkanNozzleConfig* config = nozzleConfig.get();
    if (!config) {
        rt::Log::Warning("GunkanNetaSpawner: {} has no topping configuration", gameObject()->name());
        return;
    }
    modelType = config->gunkanNetaModelType;
    templates = config->netaPrefabs;
    // The type lives on the shared templates, so every piece made from them carries it.
    for (const auto& t : templates)
        if (rt::GameObject* prefab = t.get())
            if (auto* neta = prefab->GetComponent<GunkanNeta>()) neta->netaType = config->itemType;
    randomizeRotationX = config->randomizeRotationX;
    randomizeRotationY = config->randomizeRotationY;
    randomizeRotationZ = config->randomizeRotationZ;
    randomizePositionZ = config->randomizePositionZ;
    maxInstances = config->maxInstances;
    spawnInterval = config->spawnInterval;

    if (rt::AudioSource* source = _seAudioSource.get()) {
        source->clip = config->seAudioClip;
        source->loop = false;
        if (rt::AudioClip* clip = source->clip.get()) clip->LoadAudioData();
        // Without a clip the source is disabled.
        source->set_enabled(source->clip.get() != nullptr);
    }

    // From here on only particle toppings are concerned; the others are made by SpawnLoop.
    if (modelType != ModelType::ParticleType) return;
    const rt::GameObject* emitterTemplate = config->netaParticle.get();
    if (!emitterTemplate) {
        rt::Log::Warning("GunkanNetaSpawner: particle topping {} has no emitter", static_cast<int>(config->itemType));
        return;
    }
    rt::GameObject* emitter = rt::Instantiate(emitterTemplate, transform(), false);
    PutOnKitchenLayer(emitter);
    emitter->transform()->set_localPosition(emissionOffset);
    netaParticle = emitter;
    auto* converter = emitter->AddComponent<GunkanParticleNeta>();
    converter->meshObjectParent = netaObjectRoot;
    converter->basePhase = basePhase;
    converter->netaPrefabs = templates;
    converter->spawnInterval = config->spawnInterval;
    converter->maxInstances = maxInstances;
    converter->maxInstancesPerFrame = config->maxInstancesPerFrame;
    rt::Ref<GunkanNetaSpawner> self(this);
    // When the converter is full, emission and the looping sound stop, though the nozzle itself
    // still counts as switched on.
    converter->OnReachMaxInstancesCallback = [self] {
        if (GunkanNetaSpawner* s = self.get()) {
            s->SetEmission(false);
            if (s->_sePlayer) s->_sePlayer->StopSE();
        }
    };
    _gunkanParticleNeta = converter;
    if (rt::AudioSource* source = _seAudioSource.get()) source->loop = true;
    // The emitter stays quiet until the nozzle is switched on. The setter runs Configure before it
    // enables emission, so this does not undo it.
    SetEmission(false);
}

void GunkanNetaSpawner::SetEmission(bool on) {
    if (rt::GameObject* emitter = netaParticle.get()) {
        ParticleSystemUtils::SetEmissionEnabled(emitter, on);
        if (on)
            for (auto* system : emitter->GetComponentsInChildren<rt::ParticleSystem>())
                if (!system->isPlaying()) system->Play(false);
    }
}

bool GunkanNetaSpawner::IsSpawning() const { return _spawnRoutine && IsRoutineRunning(_spawnRoutine); }

void GunkanNetaSpawner::set_IsNozzleActive(bool active) {
    if (_isNozzleActive == active) return;
    // Must come before the model type is read below, which is only a default until then.
    Configure();
    _isNozzleActive = active;
    if (modelType == ModelType::ParticleType) {
        const GunkanParticleNeta* converter = _gunkanParticleNeta.get();
        // A full converter keeps the emitter off even when the nozzle is switched on.
        if (!active || (converter && converter->ReachedMaxInstances())) {
            SetEmission(false);
            if (_sePlayer) _sePlayer->StopSE();
            return;
        }
        SetEmission(true);
        if (_sePlayer) _sePlayer->PlaySE(false);
        return;
    }
    // A routine still waiting out its interval carries on: a second one would double the pour.
    if (active && !IsSpawning() && isActiveAndEnabled()) _spawnRoutine = StartRoutine(SpawnLoop(0));
}

rt::Routine GunkanNetaSpawner::SpawnLoop(float delay) {
    if (delay > 0) co_await rt::Seconds(delay);
    // The switch is read again after each wait, so switching off takes effect at the next wake-up.
    // With the defaults of 100 pieces and 0.1 seconds, a steady pour reaches its limit after about
    // ten seconds.
    while (_isNozzleActive && instances < maxInstances) {
        Spawn();
        co_await rt::Seconds(spawnInterval);
    }
    _spawnRoutine = {};
}

rt::GameObject* GunkanNetaSpawner::Spawn() {
    if (templates.empty()) return nullptr;
    const rt::GameObject* prefab = templates[static_cast<size_t>(rt::Random::Range(0, static_cast<int>(templates.size())))].get();
    if (!prefab) return nullptr;
    const GunkanNozzleConfig* config = nozzleConfig.get();
    rt::Vec3 position = transform()->position();
    // The offset is added along the world axes here, whereas the particle emitter takes it as a
    // local position under the nozzle.
    position.x += emissionOffset.x;
    position.y += emissionOffset.y;
    position.z += emissionOffset.z;
    if (randomizePositionZ && config) position.z += rt::Random::Range(config->rangePositionZ1, config->rangePositionZ2);
    const rt::Vec3 own = prefab->transform()->eulerAngles();
    // Axes that are not randomized keep the template's own angle.
    rt::Vec3 euler = own;
    if (config) {
        if (randomizeRotationX) euler.x = rt::Random::Range(config->rangeX1, config->rangeX2);
        if (randomizeRotationY) euler.y = rt::Random::Range(config->rangeY1, config->rangeY2);
        if (randomizeRotationZ) euler.z = rt::Random::Range(config->rangeZ1, config->rangeZ2);
    }
    rt::GameObject* piece = rt::Instantiate(prefab, position, rt::math::Euler(euler), netaObjectRoot.get());
    PutOnKitchenLayer(piece);
    // Each rigid piece gets its own phase number: with a base of 2, the first three get 2, 3 and
    // 4.
    if (modelType == ModelType::RigidbodyType)
        if (auto* link = piece->GetComponent<rt::ParticleColliderLink>()) link->SetPhase(phase + basePhase);

    // The tween is the piece's: it dies with it.
    const rt::Vec3 scale = piece->transform()->localScale();
    // The full scale was read just above, before this shrinks the piece; one of scale 1 starts at
    // 0.3 and is back at 1 after half a second.
    piece->transform()->set_localScale(scale * kGrowFrom);
    rt::Ref<GunkanNetaSpawner> self(this);
    rt::Ref<rt::GameObject> grown(piece);
    // The check for rest begins only once the piece is full size, and is skipped if the spawner or
    // the piece has gone by then.
    rt::Tween::Scale(piece, scale, kGrowSeconds).SetEase(rt::Ease::OutSine).OnComplete([self, grown] {
        if (GunkanNetaSpawner* s = self.get())
            if (rt::GameObject* p = grown.get()) s->OnScaleNetaCompleted(p);
    });
    if (_sePlayer) _sePlayer->PlaySEContinuously(kSEMinDelay);
    ++phase;
    ++instances;
    return piece;
}

void GunkanNetaSpawner::PutOnKitchenLayer(rt::GameObject* go) {
    const int layer = rt::LayerMask::NameToLayer("KitchenMain");
    // With no such layer defined, the object keeps the layer it has.
    if (layer < 0) return;
    go->set_layer(layer);
    BehaviourEx::SetChildrenLayer(go->transform(), layer);
}

void GunkanNetaSpawner::OnScaleNetaCompleted(rt::GameObject* piece) {
    if (!piece) return;
    // Only an immobilizer on the piece's root is found; a piece without one is left alone.
    if (auto* immobilizer = piece->GetComponent<BaseImmobilizer>()) immobilizer->StartCheckingStay();
}

RT_REGISTER_COMPONENT(GunkanNetaSpawner);

}  // namespace sushi
