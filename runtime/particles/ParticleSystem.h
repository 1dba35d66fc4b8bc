#pragma once
#include <cstdint>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"
#include "runtime/core/Layers.h"

namespace rt {

// A value drawn per particle: a constant, or uniformly between two constants.
struct MinMaxCurve {
    enum class Mode { Constant = 0, TwoConstants = 3 };
    Mode mode = Mode::Constant;
    float constant = 1;
    float constantMin = 0;
    float constantMax = 1;

    MinMaxCurve() = default;
    MinMaxCurve(float c) : constant(c), constantMax(c) {}
    MinMaxCurve(float lo, float hi) : mode(Mode::TwoConstants), constantMin(lo), constantMax(hi) {}

    // The largest value it can give ("upper constant").
    float Max() const { return mode == Mode::Constant ? constant : std::max(constantMin, constantMax); }
    float Evaluate(float t01) const { return mode == Mode::Constant ? constant : constantMin + (constantMax - constantMin) * t01; }

    static void Describe(StructFields<MinMaxCurve>& f) {
        f.Field("mode", &MinMaxCurve::mode)
            .Field("constant", &MinMaxCurve::constant)
            .Field("constantMin", &MinMaxCurve::constantMin)
            .Field("constantMax", &MinMaxCurve::constantMax);
    }
};

// One live effect particle, as the particle buffer reads and writes it.
struct Particle {
    Vec3 position{0, 0, 0};           // world or system space, as the system simulates
    Vec3 velocity{0, 0, 0};
    Vec3 rotation3D{0, 0, 0};         // degrees
    Vec3 angularVelocity3D{0, 0, 0};  // degrees a second
    float remainingLifetime = 0;      // a negative value removes the particle at the next write
    float startLifetime = 0;
    float startSize = 1;
    Color startColor{1, 1, 1, 1};
    uint32_t randomSeed = 0;

    float GetCurrentSize() const { return startSize; }
    Color GetCurrentColor() const { return startColor; }
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycleCount = 1;      // 0 repeats forever
    float repeatInterval = 1;

    static void Describe(StructFields<ParticleBurst>& f) {
        f.Field("time", &ParticleBurst::time)
            .Field("count", &ParticleBurst::count)
            .Field("cycleCount", &ParticleBurst::cycleCount)
            .Field("repeatInterval", &ParticleBurst::repeatInterval);
    }
};

// Effect particles: emitted by rate and bursts from a cone or a point, moved by gravity and their
// own speed, bounced off planes and colliders, and removed when their life is over. Simulated once
// a frame after Update, so LateUpdate reads this frame's particles and may write them back.
class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5;
        bool loop = true;
        bool playOnAwake = true;
        MinMaxCurve startLifetime{5.0f};
        MinMaxCurve startSpeed{5.0f};
        MinMaxCurve startSize{1.0f};
        bool startRotation3D = false;
        MinMaxCurve startRotationX{0.0f}, startRotationY{0.0f}, startRotationZ{0.0f};  // degrees
        MinMaxCurve angularVelocity{0.0f};  // degrees a second about the particle's z
        Color startColor{1, 1, 1, 1};
        float gravityModifier = 0;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        int maxParticles = 1000;
        float simulationSpeed = 1;

        static void Describe(StructFields<MainModule>& f) {
            f.Field("duration", &MainModule::duration)
                .Field("loop", &MainModule::loop)
                .Field("playOnAwake", &MainModule::playOnAwake)
                .Field("startLifetime", &MainModule::startLifetime)
                .Field("startSpeed", &MainModule::startSpeed)
                .Field("startSize", &MainModule::startSize)
                .Field("startRotation3D", &MainModule::startRotation3D)
                .Field("startRotationX", &MainModule::startRotationX)
                .Field("startRotationY", &MainModule::startRotationY)
                .Field("startRotationZ", &MainModule::startRotationZ)
                .Field("angularVelocity", &MainModule::angularVelocity)
                .Field("startColor", &MainModule::startColor)
                .Field("gravityModifier", &MainModule::gravityModifier)
                .Field("simulationSpace", &MainModule::simulationSpace)
                .Field("maxParticles", &MainModule::maxParticles)
                .Field("simulationSpeed", &MainModule::simulationSpeed);
        }
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;
        std::vector<ParticleBurst> bursts;

        static void Describe(StructFields<EmissionModule>& f) {
            f.Field("enabled", &EmissionModule::enabled)
                .Field("rateOverTime", &EmissionModule::rateOverTime)
                .Field("bursts", &EmissionModule::bursts);
        }
    };
    struct ShapeModule {
        enum class Shape { Point = 0, Sphere = 1, Cone = 2 };
        Shape shape = Shape::Cone;
        float angle = 25;    // cone half angle, degrees, around the system's +Z
        float radius = 0.1f;

        static void Describe(StructFields<ShapeModule>& f) {
            f.Field("shape", &ShapeModule::shape).Field("angle", &ShapeModule::angle).Field("radius", &ShapeModule::radius);
        }
    };
    struct CollisionModule {
        enum class Type { Planes = 0, World = 1 };
        bool enabled = false;
        Type type = Type::Planes;
        std::vector<Ref<Transform>> planes;  // each a plane through its position, normal its up axis
        int collidesWith = LayerMask::kDefaultRaycastLayers;
        float bounce = 0.3f;          // kept fraction of the speed into the surface
        float dampen = 0.2f;          // speed lost along the surface at each hit
        float lifetimeLoss = 0;       // fraction of the start lifetime lost at each hit
        float radiusScale = 0.5f;     // particle radius = size × this

        static void Describe(StructFields<CollisionModule>& f) {
            f.Field("enabled", &CollisionModule::enabled)
                .Field("type", &CollisionModule::type)
                .Field("planes", &CollisionModule::planes)
                .Field("collidesWith", &CollisionModule::collidesWith)
                .Field("bounce", &CollisionModule::bounce)
                .Field("dampen", &CollisionModule::dampen)
                .Field("lifetimeLoss", &CollisionModule::lifetimeLoss)
                .Field("radiusScale", &CollisionModule::radiusScale);
        }
    };

    MainModule main;            // serialized
    EmissionModule emission;    // serialized
    ShapeModule shape;          // serialized
    CollisionModule collision;  // serialized
    int randomSeed = 0;         // serialized: 0 draws one from the game's generator at play
    bool useAutoRandomSeed = true;  // serialized

    static void Describe(Fields<ParticleSystem>& f) {
        f.Field("main", &ParticleSystem::main)
            .Field("emission", &ParticleSystem::emission)
            .Field("shape", &ParticleSystem::shape)
            .Field("collision", &ParticleSystem::collision)
            .Field("randomSeed", &ParticleSystem::randomSeed)
            .Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed);
    }

    ParticleSystem();
    ~ParticleSystem() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, also while stopped.
    void Emit(int count);
    // Advances the system by t seconds now (while playing or paused).
    void Simulate(float t);
    bool isPlaying() const { return _playing && !_paused; }
    bool isPaused() const { return _paused; }
    bool isStopped() const { return !_playing && !_paused && _count == 0; }
    bool isEmitting() const { return _playing && !_paused && _emitting; }
    float time() const { return _time; }
    int particleCount() const { return _count; }

    // The live particle buffer: copies up to `size` live particles into `out`; returns how many.
    int GetParticles(Particle* out, int size) const;
    // Resizes `out` to the live count when it is smaller (no allocation once it is big enough).
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles by the first `count` of `in`; a particle with a remaining
    // lifetime of 0 or less is dropped.
    void SetParticles(const Particle* in, int count);
    void SetParticles(const std::vector<Particle>& in, int count) { SetParticles(in.data(), count); }
    void SetParticles(const std::vector<Particle>& in) { SetParticles(in.data(), static_cast<int>(in.size())); }

    // Once a frame (the engine calls it after Update).
    void Advance(float dt);

protected:
    void Awake() override;
    void OnLiveChanged(bool live) override;

private:
    void EmitOne(float ageSeconds);
    void Collide(Particle& p, float radius, const Vec3& before);
    uint32_t NextRandom();
    float Random01() { return static_cast<float>(NextRandom() >> 8) * (1.0f / 16777216.0f); }
    std::vector<ParticleSystem*> Family(bool withChildren);

    std::vector<Particle> _particles;  // the first _count are live
    int _count = 0;
    bool _playing = false;
    bool _paused = false;
    bool _emitting = false;
    float _time = 0;
    float _emitDebt = 0;
    std::vector<int> _burstsDone;
    uint32_t _rng = 0;
    Mat4 _lastMatrix{1.0f};
};

}  // namespace rt

RT_ENUM_NAMES(rt::MinMaxCurve::Mode, {{"Constant", 0}, {"TwoConstants", 3}});
RT_ENUM_NAMES(rt::ParticleSystemSimulationSpace, {{"Local", 0}, {"World", 1}});
RT_ENUM_NAMES(rt::ParticleSystem::ShapeModule::Shape, {{"Point", 0}, {"Sphere", 1}, {"Cone", 2}});
RT_ENUM_NAMES(rt::ParticleSystem::CollisionModule::Type, {{"Planes", 0}, {"World", 1}});
