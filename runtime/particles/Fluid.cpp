/*
 * Simulates a liquid as particles stored in a ParticleSolver, using position-based density
 * correction. BeginSubstep lists the neighbours of each particle, SolveConstraints uses the lists
 * to push crowded particles apart, and EndSubstep uses them to adjust velocities, so BeginSubstep
 * must come first. AfterStep pours new particles from the nozzle. _indices maps the fluid's own
 * particle numbers to solver slots; _scratch and _neighbourStart go by own number, _lambda and the
 * solver arrays by slot. Calibrate must run before solving, since densities are divided by its
 * sum.
 */
#include "runtime/particles/Fluid.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleSolver.h"

namespace rt {

namespace {

constexpr float kPi = 3.14159265358979f;

// The smoothing kernels for one support radius, constants computed once.
struct Kernels {
    float h, h2, poly6, spiky;
    explicit Kernels(float support)
        : h(support), h2(support * support), poly6(315.0f / (64.0f * kPi * std::pow(support, 9.0f))),
          spiky(-45.0f / (kPi * std::pow(support, 6.0f))) {}
    float Poly6(float r2) const {
        if (r2 >= h2) return 0;
        float d = h2 - r2;
        return poly6 * d * d * d;
    }
    // Gradient of the spiky kernel for offset d of length r.
    Vec3 SpikyGrad(const Vec3& d, float r) const {
        if (r >= h || r < 1e-9f) return Vec3(0);
        float x = h - r;
        return d * (spiky * x * x / r);
    }
};

}  // namespace

float Fluid::ParticleMass() const {
    // The mass of a cube one particle diameter wide: radius 0.05 and density 1000 give 0.1 cubed
    // times 1000, or 1. The lower limits keep it above zero for the division in ParticleInvMass.
    float s = 2.0f * std::max(particleRadius, 1e-4f);
    return std::max(restDensity, 1e-3f) * s * s * s;
}

float Fluid::ParticleInvMass() const {
    if (!std::isfinite(_mass) || _mass >= kImmovable) return 0;
    return 1.0f / ParticleMass();
}

void Fluid::Calibrate() {
    // The kernel sum of a particle in a lattice at rest spacing: density there is "rest".
    const Kernels k(SupportRadius());
    const float s = 2.0f * particleRadius;
    float sum = 0;
    for (int z = -3; z <= 3; ++z)
        for (int y = -3; y <= 3; ++y)
            for (int x = -3; x <= 3; ++x) {
                Vec3 d = Vec3(x, y, z) * s;
                // The centre particle counts too, matching SolveConstraints, where rho starts from
                // Poly6(0).
                sum += k.Poly6(glm::dot(d, d));
            }
    _restKernelSum = std::max(sum, 1e-6f);
}

uint32_t Fluid::NextRandom() {
    // xorshift32: the pattern depends on the seed only.
    uint32_t x = _state ? _state : (seed ? static_cast<uint32_t>(seed) : 1u);
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    _state = x;
    return x;
}

bool Fluid::CreateParticles(ParticleSolver& solver) {
    Calibrate();
    _state = seed ? static_cast<uint32_t>(seed) : 1u;
    _emitDebt = 0;
    if (!_pending.empty()) {
        auto pending = std::move(_pending);
        _pending.clear();
        int first = solver.AllocateParticles(static_cast<int>(pending.size()), _indices);
        for (size_t k = 0; k < pending.size(); ++k) {
            size_t u = static_cast<size_t>(_indices[static_cast<size_t>(first) + k]);
            solver._pos[u] = solver._prev[u] = pending[k];
            solver._vel[u] = _pendingVelocity;
            solver._radius[u] = particleRadius;
            solver._fluid[u] = 1;
        }
    }
    return true;  // a fluid may start empty and pour later
}

void Fluid::AddParticles(const std::vector<Vec3>& positions, const Vec3& velocity) {
    ParticleSolver* s = solver();
    // Without a solver there are no slots yet, so positions wait in _pending until CreateParticles
    // places them.
    if (!s) {
        _pending.insert(_pending.end(), positions.begin(), positions.end());
        _pendingVelocity = velocity;
        return;
    }
    int first = AppendParticles(static_cast<int>(positions.size()));
    for (size_t k = 0; k < positions.size(); ++k) {
        size_t u = static_cast<size_t>(_indices[static_cast<size_t>(first) + k]);
        s->_pos[u] = s->_prev[u] = positions[k];
        s->_vel[u] = velocity;
        s->_radius[u] = particleRadius;
        s->_fluid[u] = 1;
    }
}

void Fluid::ClearParticles() {
    _pending.clear();
    while (particleCount() > 0) RemoveParticleAt(particleCount() - 1);
}

void Fluid::Emit(ParticleSolver& solver, float dt) {
    if (!emitting || emissionRate <= 0) return;
    _emitDebt += emissionRate * dt;
    const int room = std::max(0, maxParticles - particleCount());
    int n = std::min(static_cast<int>(_emitDebt), room);
    // The fraction carries over: at 1.8 particles per step, one leaves and 0.8 stays, then 2.6
    // gives two. The whole part is dropped even when room is short, so a full fluid builds up no
    // backlog.
    _emitDebt -= static_cast<float>(static_cast<int>(_emitDebt));
    if (n <= 0) return;
    Transform* t = transform();
    const Vec3 origin = t->position(), fwd = t->forward(), right = t->right(), up = t->up();
    // What pours out must fit through the nozzle: a rate too high for the opening leaves faster,
    // instead of packing particles into each other (which would burst the stream apart).
    const float s = 2.0f * particleRadius;
    const float area = std::max(kPi * nozzleRadius * nozzleRadius, s * s);
    // Volume per second over area: 100 particles per second of width 0.1 through an area of 0.01
    // need 100 * 0.001 / 0.01 = 10, which wins over a lower startSpeed.
    const float speed = std::max(startSpeed, emissionRate * s * s * s / area);
    int first = AppendParticles(n);
    for (int k = 0; k < n; ++k) {
        float a = static_cast<float>(NextRandom() >> 8) / 16777216.0f * 2.0f * kPi;
        // The square root spreads points evenly over the disc; without it they would crowd the
        // centre. A draw of 0.25 lands at half the radius.
        float r = std::sqrt(static_cast<float>(NextRandom() >> 8) / 16777216.0f) * nozzleRadius;
        float along = (static_cast<float>(k) + 0.5f) / static_cast<float>(n);  // spread over the step
        Vec3 p = origin + right * (std::cos(a) * r) + up * (std::sin(a) * r) + fwd * (speed * dt * along);
        size_t u = static_cast<size_t>(_indices[static_cast<size_t>(first + k)]);
        solver._pos[u] = solver._prev[u] = p;
        solver._vel[u] = fwd * speed;
        solver._radius[u] = particleRadius;
        solver._fluid[u] = 1;
    }
}

void Fluid::BeginSubstep(ParticleSolver& solver, float h) {
    (void)h;
    const size_t n = _indices.size();
    if (n == 0) return;
    const float hk = SupportRadius(), hk2 = hk * hk;
    _hash.Build(solver._pos, _indices, hk);
    // Particle numbers by solver index, to turn neighbours into actor-local numbers.
    _neighbourStart.resize(n + 1);
    _neighbours.clear();
    // Neighbours by solver index; order follows the hash (deterministic).
    for (size_t k = 0; k < n; ++k) {
        // Neighbours of particle k sit from _neighbourStart[k] up to, not including,
        // _neighbourStart[k + 1]. Counts of 2, 0 and 1 give starts 0, 2, 2, 3.
        _neighbourStart[k] = static_cast<int>(_neighbours.size());
        const Vec3 p = solver._pos[static_cast<size_t>(_indices[k])];
        int self = _indices[k];
        _hash.ForEachNear(p, [&](int j) {
            if (j == self) return;
            Vec3 d = p - solver._pos[static_cast<size_t>(j)];
            if (glm::dot(d, d) < hk2) _neighbours.push_back(j);
        });
    }
    _neighbourStart[n] = static_cast<int>(_neighbours.size());
    _lambda.resize(solver._pos.size());
    _scratch.resize(n);
}

void Fluid::SolveConstraints(ParticleSolver& solver, float h) {
    (void)h;
    const size_t n = _indices.size();
    // The lists belong to the particles present at BeginSubstep; if the count has changed since,
    // the pass is skipped.
    if (n == 0 || _neighbourStart.size() != n + 1) return;
    const float hk = SupportRadius();
    const Kernels K(hk);
    const float norm = 1.0f / _restKernelSum;  // density relative to rest
    const float mOverRho = 1.0f / _restKernelSum;  // gradient scale of the relative density
    const float eps = 0.1f / (hk * hk);  // relaxation: keeps sparse particles from exploding
    for (size_t k = 0; k < n; ++k) {
        size_t u = static_cast<size_t>(_indices[k]);
        const Vec3 p = solver._pos[u];
        float rho = K.Poly6(0);
        Vec3 gradI(0);
        float sumGrad2 = 0;
        for (int q = _neighbourStart[k]; q < _neighbourStart[k + 1]; ++q) {
            Vec3 d = p - solver._pos[static_cast<size_t>(_neighbours[static_cast<size_t>(q)])];
            float r2 = glm::dot(d, d);
            rho += K.Poly6(r2);
            Vec3 g = K.SpikyGrad(d, std::sqrt(r2)) * mOverRho;
            gradI += g;
            sumGrad2 += glm::dot(g, g);
        }
        // Only crowding is corrected: 1.2 times the rest density gives 0.2, while anything below
        // rest gives 0 and is not pulled together.
        float C = std::max(rho * norm - 1.0f, 0.0f);
        sumGrad2 += glm::dot(gradI, gradI);
        _lambda[u] = -C / (sumGrad2 + eps);
    }
    for (size_t k = 0; k < n; ++k) {
        size_t u = static_cast<size_t>(_indices[k]);
        const Vec3 p = solver._pos[u];
        Vec3 dx(0);
        for (int q = _neighbourStart[k]; q < _neighbourStart[k + 1]; ++q) {
            size_t j = static_cast<size_t>(_neighbours[static_cast<size_t>(q)]);
            Vec3 d = p - solver._pos[j];
            float r = glm::length(d);
            // The spiky factor is negative and the lambdas are at most zero, so the product points
            // along d, away from the neighbour.
            dx += K.SpikyGrad(d, r) * mOverRho * (_lambda[u] + _lambda[j]);
        }
        // Moves wait in _scratch until all are known, so the result does not depend on one
        // particle moving before another reads it.
        _scratch[k] = dx;
    }
    for (size_t k = 0; k < n; ++k) {
        size_t u = static_cast<size_t>(_indices[k]);
        if (solver._invMass[u] > 0 && !solver._pinned[u]) solver._pos[u] += _scratch[k];
    }
}

void Fluid::EndSubstep(ParticleSolver& solver, float h) {
    const size_t n = _indices.size();
    if (n == 0 || _neighbourStart.size() != n + 1) return;
    const float hk = SupportRadius();
    const Kernels K(hk);
    const float visc = std::clamp(viscosity, 0.0f, 1.0f);
    const float coh = std::max(cohesion, 0.0f);
    const float spacing = 2.0f * particleRadius;
    for (size_t k = 0; k < n; ++k) {
        size_t u = static_cast<size_t>(_indices[k]);
        const Vec3 p = solver._pos[u], v = solver._vel[u];
        Vec3 dv(0), pull(0);
        float wsum = 0;
        for (int q = _neighbourStart[k]; q < _neighbourStart[k + 1]; ++q) {
            size_t j = static_cast<size_t>(_neighbours[static_cast<size_t>(q)]);
            Vec3 d = solver._pos[j] - p;
            float r = glm::length(d);
            float w = K.Poly6(r * r);
            dv += (solver._vel[j] - v) * w;
            wsum += w;
            // Pull starts beyond the rest spacing, so particles already that close are not drawn
            // further in, and it fades towards the support radius.
            if (r > spacing && r > 1e-7f) pull += d * ((1.0f - r / hk) / r);
        }
        Vec3 change(0);
        // Moves the velocity a share of the way to the weighted mean of its neighbours: from 2
        // towards 4 with viscosity 0.5 gives 3. wsum is zero without neighbours in range, and the
        // division is then skipped.
        if (wsum > 0) change += dv * (visc / wsum);
        change += pull * (coh * spacing / h * 0.05f);
        _scratch[k] = change;
    }
    for (size_t k = 0; k < n; ++k) {
        size_t u = static_cast<size_t>(_indices[k]);
        if (solver._invMass[u] > 0 && !solver._pinned[u]) solver._vel[u] += _scratch[k];
    }
}

// Runs with the whole step's dt; the new particles join the neighbour lists at the next
// BeginSubstep.
void Fluid::AfterStep(ParticleSolver& solver, float dt) { Emit(solver, dt); }

RT_REGISTER_COMPONENT(Fluid);

}  // namespace rt
