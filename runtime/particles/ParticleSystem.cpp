/*
 * Emits, moves, collides and retires effect particles on the CPU. A frame hook calls Advance on
 * the registered systems; it first ages and moves the live particles, then emits new ones by rate
 * and by bursts through EmitOne. Live particles fill the first _count slots of _particles, and the
 * code that adds, removes or replaces them keeps that range dense. Play, Stop and Pause mostly set
 * flags that Advance reads, so particles already in flight go on after emission has ended. Random
 * values come from one generator per system, seeded by Play or Emit.
 */
#include "runtime/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/LiveRegistry.h"
#include "runtime/core/Random.h"
#include "runtime/core/Time.h"
#include "runtime/physics/Physics.h"

namespace rt {

namespace {

constexpr float kPi = 3.14159265358979f;

// Advances every playing system once a frame, after Update (so LateUpdate sees this frame's
// particles).
class EffectParticles : public EngineService {
public:
    EffectParticles() {
        _hook = Engine::Current().AddHook(Phase::PreLateUpdate, [] {
            float dt = Time::deltaTime();
            for (ParticleSystem* p : LiveRegistry<ParticleSystem>::All()) p->Advance(dt);
        });
    }
    // The engine may already be gone when the service is destroyed, and its hook with it.
    ~EffectParticles() override {
        if (Engine::HasCurrent()) Engine::Current().RemoveHook(_hook);
    }

private:
    int _hook = 0;
};

void InstallEffects(Engine& e) { (void)e.Service<EffectParticles>(); }

}  // namespace

RT_ENGINE_MODULE("effect-particles", InstallEffects);

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

// Only registered systems are reached by the frame hook, so one that is not live stands still with
// its particles kept.
void ParticleSystem::OnLiveChanged(bool live) { LiveRegistry<ParticleSystem>::Set(this, live); }

void ParticleSystem::Awake() {
    if (main.playOnAwake) Play(false);
}

// A xorshift generator: a state of 0 would give 0 forever, hence the replacement constant. Each
// call advances the state, so adding or reordering draws changes what a fixed seed produces.
uint32_t ParticleSystem::NextRandom() {
    uint32_t x = _rng ? _rng : 0x9e3779b9u;
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    _rng = x;
    return x;
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) {
        // A paused system resumes where it was: clock, emission debt and burst counts are kept.
        if (p->_paused) {
            p->_paused = false;
            p->_playing = true;
            continue;
        }
        if (p->_playing) continue;
        // Reseeds only when no particles are left, so a fixed randomSeed repeats its sequence from
        // an empty start, while a restart with particles in flight continues the old one.
        if (!p->_rng || p->_count == 0) {
            uint32_t seed = p->useAutoRandomSeed || p->randomSeed == 0 ? static_cast<uint32_t>(Random::Stream("effects").Next() >> 16) : static_cast<uint32_t>(p->randomSeed);
            p->_rng = seed ? seed : 1u;
        }
        p->_playing = true;
        p->_emitting = true;
        p->_time = 0;
        p->_emitDebt = 0;
        p->_burstsDone.assign(p->emission.bursts.size(), 0);
        if (p->gameObject() && p->transform()) p->_lastMatrix = p->transform()->localToWorldMatrix();
    }
}

// Live particles stay and live out their time unless the behavior clears them, because Advance
// moves them whether or not the system is playing.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* p : Family(withChildren)) {
        p->_playing = false;
        p->_paused = false;
        p->_emitting = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p->_count = 0;
    }
}

// An idle, empty system is not marked paused; otherwise the next Play would take the resume branch
// and skip the reset of its clock and emission.
void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren))
        if (p->_playing || p->_count > 0) p->_paused = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) p->_count = 0;
}

void ParticleSystem::Emit(int count) {
    // Emit may come before any Play, so the generator is seeded here if needed; the set low bit
    // keeps the seed from being 0.
    if (!_rng) _rng = static_cast<uint32_t>(Random::Stream("effects").Next() >> 16) | 1u;
    for (int i = 0; i < count; ++i) EmitOne(0);
}

// Adds one particle that was born `age` seconds ago. At maxParticles the request is dropped. The
// buffer grows 16, 32, 64 and so on up to the cap, and the reference into it is taken only after
// the resize, which may move the storage.
void ParticleSystem::EmitOne(float age) {
    const int cap = std::max(0, main.maxParticles);
    if (_count >= cap) return;
    if (static_cast<size_t>(_count) >= _particles.size())
        _particles.resize(static_cast<size_t>(std::min(cap, std::max(16, _count * 2))));
    Particle& p = _particles[static_cast<size_t>(_count++)];
    p = Particle();
    // Direction and start point in the system's own space, around +Z.
    Vec3 dir(0, 0, 1), at(0);
    switch (shape.shape) {
        case ShapeModule::Shape::Point: break;
        case ShapeModule::Shape::Sphere: {
            // A uniform z with a uniform angle spreads directions evenly over the sphere. The cube
            // root fills the volume evenly: a draw of 0.125 gives half the radius, which encloses
            // an eighth of the volume.
            float z = Random01() * 2 - 1, a = Random01() * 2 * kPi, s = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = Vec3(s * std::cos(a), s * std::sin(a), z);
            at = dir * (shape.radius * std::cbrt(Random01()));
            break;
        }
        case ShapeModule::Shape::Cone: {
            // The square root spreads start points evenly over the disc. The tilt grows with the
            // distance from the axis: at 45 degrees a particle at the rim leaves at 45, one
            // halfway out at about 27, one in the center straight ahead. The clamp to 89 keeps the
            // tangent finite.
            float a = Random01() * 2 * kPi, r = std::sqrt(Random01());
            at = Vec3(std::cos(a), std::sin(a), 0) * (r * shape.radius);
            float spread = std::tan(std::clamp(shape.angle, 0.0f, 89.0f) * kPi / 180.0f) * r;
            dir = glm::normalize(Vec3(std::cos(a) * spread, std::sin(a) * spread, 1));
            break;
        }
    }
    // A constant curve still uses up a draw, so changing a curve's mode does not shift the draws
    // after it.
    float speed = main.startSpeed.Evaluate(Random01());
    p.velocity = dir * speed;
    p.position = at;
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        const Mat4& m = transform()->localToWorldMatrix();
        p.position = Vec3(m * Vec4(at, 1));
        // Only the rotation is applied, so the object's scale moves the start point but does not
        // change the speed.
        p.velocity = transform()->rotation() * p.velocity;
    }
    p.startLifetime = std::max(main.startLifetime.Evaluate(Random01()), 1e-4f);
    p.remainingLifetime = p.startLifetime - age;
    p.startSize = main.startSize.Evaluate(Random01());
    if (main.startRotation3D) {
        p.rotation3D = Vec3(main.startRotationX.Evaluate(Random01()), main.startRotationY.Evaluate(Random01()),
                            main.startRotationZ.Evaluate(Random01()));
    } else {
        p.rotation3D = Vec3(0, 0, main.startRotationZ.Evaluate(Random01()));
    }
    p.angularVelocity3D = Vec3(0, 0, main.angularVelocity.Evaluate(Random01()));
    p.startColor = main.startColor;
    p.randomSeed = NextRandom();
    // Moves the particle to where it would be had it left at its birth time, in a straight line
    // without gravity.
    if (age > 0) p.position += p.velocity * age;
}

void ParticleSystem::Simulate(float t) { Advance(t); }

void ParticleSystem::Advance(float dt) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (_paused || !(dt > 0)) return;
    dt *= std::max(main.simulationSpeed, 0.0f);
    if (!(dt > 0)) return;

    // Move, age and collide the live particles.
    Vec3 g = Physics::gravity() * main.gravityModifier;
    // Gravity is a world direction, while local particles move in the system's own axes.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local) g = glm::inverse(transform()->rotation()) * g;
    const bool collide = collision.enabled;
    int alive = 0;
    // Compacts in place and keeps the order: if the second of three particles dies, the third is
    // copied to slot 1 and _count becomes 2. The lifetime is tested again after Collide, which can
    // use up the rest of it.
    for (int i = 0; i < _count; ++i) {
        Particle& p = _particles[static_cast<size_t>(i)];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) continue;
        Vec3 before = p.position;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        p.rotation3D += p.angularVelocity3D * dt;
        if (collide) Collide(p, std::max(p.startSize * collision.radiusScale, 0.0f), before);
        if (p.remainingLifetime <= 0) continue;
        if (alive != i) _particles[static_cast<size_t>(alive)] = p;
        ++alive;
    }
    _count = alive;

    if (_playing) {
        float prevTime = _time;
        _time += dt;
        if (_emitting && emission.enabled && emission.rateOverTime > 0) {
            // The fraction of a particle left over is carried to the next step: at rate 10 and
            // steps of 0.25 s the debt is 2.5, so 2 are emitted, then 3. Ages are spread over the
            // step to avoid clumps; two particles in 0.02 s get ages 0.005 and 0.015.
            _emitDebt += emission.rateOverTime * dt;
            int n = static_cast<int>(_emitDebt);
            _emitDebt -= static_cast<float>(n);
            for (int k = 0; k < n; ++k) EmitOne(dt * (static_cast<float>(k) + 0.5f) / static_cast<float>(n));
        }
        if (_emitting && emission.enabled) {
            if (_burstsDone.size() != emission.bursts.size()) _burstsDone.assign(emission.bursts.size(), 0);
            for (size_t b = 0; b < emission.bursts.size(); ++b) {
                const ParticleBurst& burst = emission.bursts[b];
                int& done = _burstsDone[b];
                while (burst.cycleCount <= 0 || done < burst.cycleCount) {
                    // Start time of the next cycle: time 1 and interval 0.5 give 1, 1.5, 2. The
                    // minimum interval makes this advance even at interval 0, so a burst that
                    // repeats forever still leaves the loop.
                    float at = burst.time + static_cast<float>(done) * std::max(burst.repeatInterval, 1e-3f);
                    if (at >= _time || at < prevTime - 1e-6f) break;
                    for (int k = 0; k < burst.count; ++k) EmitOne(_time - at);
                    ++done;
                }
            }
        }
        if (_time >= main.duration) {
            // The remainder keeps the overshoot, so 5.01 s of a 5 s loop continues at 0.01. A
            // duration of 0 ends the system even when looping, as fmod by 0 gives NaN.
            if (main.loop && main.duration > 0) {
                _time = std::fmod(_time, main.duration);
                std::fill(_burstsDone.begin(), _burstsDone.end(), 0);
            } else {
                _playing = false;
                _emitting = false;
            }
        }
    }
}

// Works in world space, where planes and colliders are; a local particle is converted on entry and
// back at the end. `before` is the position ahead of this step's move.
void ParticleSystem::Collide(Particle& p, float radius, const Vec3& before) {
    const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const Mat4* m = local ? &transform()->localToWorldMatrix() : nullptr;
    Vec3 from = local ? Vec3(*m * Vec4(before, 1)) : before;
    Vec3 to = local ? Vec3(*m * Vec4(p.position, 1)) : p.position;
    Vec3 vel = local ? transform()->rotation() * p.velocity : p.velocity;
    bool hit = false;
    Vec3 n(0, 1, 0), at(0);
    if (collision.type == CollisionModule::Type::Planes) {
        for (const auto& ref : collision.planes) {
            Transform* t = ref.get();
            if (!t) continue;
            Vec3 pn = t->up(), pp = t->position();
            float d = glm::dot(to - pp, pn) - radius;
            // Pushes the particle out only if it began the step in front of the plane or at most
            // half a radius behind it. With radius 0.1 and the center 0.04 above the plane, d is
            // -0.06 and the center moves out by 0.06. Later planes test the corrected position,
            // and the last one hit gives the normal for the bounce.
            if (d < 0 && glm::dot(from - pp, pn) >= -radius * 0.5f) {
                to -= pn * d;
                n = pn, at = to, hit = true;
            }
        }
    } else {
        Vec3 move = to - from;
        float len = glm::length(move);
        if (len > 1e-7f) {
            RaycastHit h;
            // The ray reaches one radius past the move, so the particle's front is stopped and not
            // just its center.
            if (Physics::Raycast(from, move / len, h, len + radius, collision.collidesWith, QueryTriggerInteraction::Ignore)) {
                to = h.point + h.normal * radius;
                n = h.normal, at = to, hit = true;
            }
        }
    }
    if (!hit) return;
    (void)at;
    float vn = glm::dot(vel, n);
    // A particle already leaving the surface keeps its velocity. Otherwise, with normal (0, 1, 0),
    // dampen 0.2 and bounce 0.3, velocity (2, -4, 0) becomes (1.6, 1.2, 0).
    if (vn < 0) {
        Vec3 tangent = vel - n * vn;
        vel = tangent * (1.0f - std::clamp(collision.dampen, 0.0f, 1.0f)) - n * (vn * std::clamp(collision.bounce, 0.0f, 1.0f));
    }
    p.remainingLifetime -= collision.lifetimeLoss * p.startLifetime;
    if (local) {
        p.position = Vec3(glm::inverse(*m) * Vec4(to, 1));
        p.velocity = glm::inverse(transform()->rotation()) * vel;
    } else {
        p.position = to;
        p.velocity = vel;
    }
}

int ParticleSystem::GetParticles(Particle* out, int size) const {
    int n = std::min(std::max(size, 0), _count);
    for (int i = 0; i < n; ++i) out[i] = _particles[static_cast<size_t>(i)];
    return n;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    // Grows but never shrinks the vector: entries past the returned count are left as they were,
    // so callers must go by that count.
    if (out.size() < static_cast<size_t>(_count)) out.resize(static_cast<size_t>(_count));
    return GetParticles(out.data(), static_cast<int>(out.size()));
}

// Takes at most maxParticles entries and closes the gaps left by dropped ones, so indices can
// differ from those of `in`. Playback state is untouched.
void ParticleSystem::SetParticles(const Particle* in, int count) {
    const int cap = std::max(0, main.maxParticles);
    count = std::clamp(count, 0, cap);
    if (static_cast<int>(_particles.size()) < count) _particles.resize(static_cast<size_t>(count));
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const Particle& p = in[i];
        if (!(p.remainingLifetime > 0)) continue;
        _particles[static_cast<size_t>(n++)] = p;
    }
    _count = n;
}

RT_REGISTER_COMPONENT(ParticleSystem);

}  // namespace rt
