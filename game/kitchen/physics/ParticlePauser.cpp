/*
 * Freezes particle systems on request and winds others down for good. In the pauser, a request
 * just sets IsPaused, and the next Update carries the change to the particle system once, with
 * _isPauseDone holding what was last applied. The destroyer waits in a routine, then turns
 * emission off and hands the object to a delayed destroy, with _fired keeping that to one time.
 */
#include "game/kitchen/physics/ParticlePauser.h"

#include <algorithm>

#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Random.h"
#include "runtime/core/Time.h"

namespace sushi {

void ParticlePauser::Start() { _particleSystem = GetComponent<rt::ParticleSystem>(); }

void ParticlePauser::Update() {
    rt::ParticleSystem* ps = _particleSystem.get();
    if (_isPauseDone && !IsPaused) {
        StopRoutine(_pauseSchedule);
        if (ps) ps->Play();
        _isPauseDone = false;
    } else if (!_isPauseDone && IsPaused) {
        if (ps) ps->Pause();
        _isPauseDone = true;
    }
}

void ParticlePauser::PauseAfterDelay(float delay) {
    // A request made while another is pending is dropped, so the first delay stands.
    if (IsPaused || IsRoutineRunning(_pauseSchedule)) return;
    _pauseSchedule = StartRoutine(DelayedCallback(delay < 0 ? pauseDelayTime : delay, [this] { IsPaused = true; }));
}

void ParticleSystemDestroyer::Awake() {
    for (auto* ps : GetComponentsInChildren<rt::ParticleSystem>(true))
        m_MaxLifetime = std::max(m_MaxLifetime, ps->main.startLifetime.Max());
}

// Routines start once the component is live, so the schedule waits for the first frame.
void ParticleSystemDestroyer::Start() {
    if (minDuration >= 0 && maxDuration >= 0) StartSchedule();
}

void ParticleSystemDestroyer::StartSchedule() {
    if (_isScheduleStarted || _fired) return;
    // With the defaults 8 and 10, a start at time 100 gives a stop time between 108 and 110,
    // noticed at the next 0.1 second check.
    const double stopTime = rt::Time::timeAsDouble() + rt::Random::Range(minDuration, maxDuration);
    _schedule = StartRoutine(Schedule(stopTime));
    _isScheduleStarted = static_cast<bool>(_schedule);
}

rt::Routine ParticleSystemDestroyer::Schedule(double stopTime) {
    while (true) {
        co_await rt::Seconds(0.1f);
        if (rt::Time::timeAsDouble() >= stopTime || m_EarlyStop) {
            StopEmittingAndDestroyLater();
            co_return;  // once: the object is on its way out
        }
    }
}

void ParticleSystemDestroyer::Stop() {
    // With no schedule running the end comes at once; otherwise the routine sees the flag at its
    // next check.
    if (!_isScheduleStarted) StopEmittingAndDestroyLater();
    else m_EarlyStop = true;
}

void ParticleSystemDestroyer::StopEmittingAndDestroyLater() {
    if (_fired) return;
    _fired = true;
    _isScheduleStarted = false;
    for (auto* ps : GetComponentsInChildren<rt::ParticleSystem>(true)) ps->emission.enabled = false;
    rt::Destroy(gameObject(), m_MaxLifetime);
}

RT_REGISTER_COMPONENT(ParticlePauser);
RT_REGISTER_COMPONENT(ParticleSystemDestroyer);

}  // namespace sushi
