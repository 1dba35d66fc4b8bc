#pragma once
#include <cstdint>
#include <vector>

#include "runtime/particles/ParticleActor.h"
#include "runtime/particles/SpatialHash.h"

namespace rt {

// A position-based fluid: particles keep a rest density against their neighbours, with
// viscosity (velocities smoothed towards the neighbours': mayonnaise piles, soy sauce runs) and
// cohesion (neighbours pull together, so a stream stays a stream). While `emitting` it pours
// `emissionRate` particles a second from this object's position along its forward axis, in a
// disc of `nozzleRadius`, up to `maxParticles`.
class Fluid : public ParticleActor {
public:
    float particleRadius = 0.025f;  // serialized
    float restDensity = 1000.0f;    // serialized: kg/m^3
    float viscosity = 0.05f;        // serialized: 0 water .. 1 paste
    float cohesion = 0.1f;          // serialized
    float emissionRate = 200.0f;    // serialized: particles a second
    float startSpeed = 1.0f;        // serialized
    float nozzleRadius = 0.05f;     // serialized
    int maxParticles = 2000;        // serialized
    bool emitting = false;          // serialized
    int seed = 1;                   // serialized: jitter of the emission pattern

    static void Describe(Fields<Fluid>& f) {
        auto base = f.template As<ParticleActor>();
        ParticleActor::Describe(base);
        f.Field("particleRadius", &Fluid::particleRadius)
            .Field("restDensity", &Fluid::restDensity)
            .Field("viscosity", &Fluid::viscosity)
            .Field("cohesion", &Fluid::cohesion)
            .Field("emissionRate", &Fluid::emissionRate)
            .Field("startSpeed", &Fluid::startSpeed)
            .Field("nozzleRadius", &Fluid::nozzleRadius)
            .Field("maxParticles", &Fluid::maxParticles)
            .Field("emitting", &Fluid::emitting)
            .Field("seed", &Fluid::seed);
    }

    // Adds particles at world positions with a velocity now (a pre-filled bowl, a splash).
    void AddParticles(const std::vector<Vec3>& positions, const Vec3& velocity);
    void ClearParticles();

protected:
    bool CreateParticles(ParticleSolver& solver) override;
    void SolveConstraints(ParticleSolver& solver, float h) override;
    void AfterStep(ParticleSolver& solver, float dt) override;
    void BeginSubstep(ParticleSolver& solver, float h) override;
    void EndSubstep(ParticleSolver& solver, float h) override;
    float ParticleInvMass() const override;

private:
    float SupportRadius() const { return 4.0f * particleRadius; }
    float ParticleMass() const;
    void Calibrate();
    void Emit(ParticleSolver& solver, float dt);
    uint32_t NextRandom();

    float _emitDebt = 0;
    uint32_t _state = 0;
    std::vector<float> _lambda;
    std::vector<int> _neighbours;      // flat lists, _neighbourStart per particle
    std::vector<int> _neighbourStart;
    std::vector<Vec3> _scratch;
    std::vector<Vec3> _pending;  // added before joining
    SpatialHash _hash;
    float _restKernelSum = 1;
    Vec3 _pendingVelocity{0, 0, 0};
};

}  // namespace rt
