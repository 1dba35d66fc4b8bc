#pragma once
#include "game/util/BehaviourEx.h"
#include "runtime/particles/ParticleSystem.h"

namespace sushi {

// Freezes an effect in place (a splash that stays on the plate), at once or after a delay.
class ParticlePauser : public BehaviourEx {
public:
    bool IsPaused = false;        // serialized
    float pauseDelayTime = 0.3f;  // serialized

    static void Describe(rt::Fields<ParticlePauser>& f) {
        f.Field("IsPaused", &ParticlePauser::IsPaused).Field("pauseDelayTime", &ParticlePauser::pauseDelayTime);
    }

    // A negative delay waits pauseDelayTime. Nothing while paused or a pause is pending.
    void PauseAfterDelay(float delay);
    void PauseParticle() { IsPaused = true; }
    bool IsPauseDone() const { return _isPauseDone; }

protected:
    void Start() override;
    void Update() override;

private:
    rt::Ref<rt::ParticleSystem> _particleSystem;
    bool _isPauseDone = false;
    rt::RoutineHandle _pauseSchedule;
};

// Ends an effect after a while: emission stops at a random time between the two durations (or
// when asked), and the object goes once its last particles have lived out.
class ParticleSystemDestroyer : public BehaviourEx {
public:
    float minDuration = 8;   // serialized
    float maxDuration = 10;  // serialized

    static void Describe(rt::Fields<ParticleSystemDestroyer>& f) {
        f.Field("minDuration", &ParticleSystemDestroyer::minDuration)
            .Field("maxDuration", &ParticleSystemDestroyer::maxDuration);
    }

    void StartSchedule();
    void Stop();
    float MaxLifetime() const { return m_MaxLifetime; }
    bool HasFired() const { return _fired; }

protected:
    void Awake() override;
    void Start() override;

private:
    rt::Routine Schedule(double stopTime);
    void StopEmittingAndDestroyLater();

    float m_MaxLifetime = 0;
    bool m_EarlyStop = false;
    bool _isScheduleStarted = false;
    bool _fired = false;
    rt::RoutineHandle _schedule;
};

}  // namespace sushi
