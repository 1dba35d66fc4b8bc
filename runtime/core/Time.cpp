/*
 * Gives read access, and a few clamped setters, to one shared TimeState. The clock is not advanced
 * here; the getters only pick between frame time and fixed-step time by the inFixedStep flag.
 */
#include "runtime/core/Time.h"

#include <algorithm>

namespace rt {

// Built on first use, so it is ready even for code that runs during static initialisation.
TimeState& TimeStateRef() {
    static TimeState s;
    return s;
}

float Time::deltaTime() {
    auto& s = TimeStateRef();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return TimeStateRef().unscaledDeltaTime; }
float Time::time() {
    auto& s = TimeStateRef();
    return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
}
// Avoids the cast to float in time(), which loses fine steps as the value grows.
double Time::timeAsDouble() {
    auto& s = TimeStateRef();
    return s.inFixedStep ? s.fixedTime : s.time;
}
float Time::unscaledTime() { return static_cast<float>(TimeStateRef().unscaledTime); }
double Time::unscaledTimeAsDouble() { return TimeStateRef().unscaledTime; }
float Time::fixedDeltaTime() { return TimeStateRef().fixedDeltaTime; }
// Zero or a negative step is raised to 0.0001.
void Time::set_fixedDeltaTime(float dt) { TimeStateRef().fixedDeltaTime = std::max(dt, 0.0001f); }
float Time::fixedTime() { return static_cast<float>(TimeStateRef().fixedTime); }
float Time::timeScale() { return TimeStateRef().timeScale; }
void Time::set_timeScale(float s) { TimeStateRef().timeScale = std::max(s, 0.0f); }
int64_t Time::frameCount() { return TimeStateRef().frameCount; }
bool Time::inFixedTimeStep() { return TimeStateRef().inFixedStep; }
float Time::maximumDeltaTime() { return TimeStateRef().maximumDeltaTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(TimeStateRef().unscaledTime); }

}  // namespace rt
