#pragma once
#include <cstdint>

namespace rt {

// The virtual clock. Headless it advances exactly 1/60 s a frame; in a window it follows a
// steady clock. Nothing in the game reads the wall clock to measure durations.
class Time {
public:
    static float deltaTime();          // scaled; the fixed step inside FixedUpdate
    static float unscaledDeltaTime();
    static float time();               // scaled seconds since start (fixed time inside FixedUpdate)
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float fixedDeltaTime();
    static void set_fixedDeltaTime(float dt);
    static float fixedTime();
    static float timeScale();
    static void set_timeScale(float s);
    static int64_t frameCount();
    static bool inFixedTimeStep();
    static float maximumDeltaTime();
    static float realtimeSinceStartup();  // unscaled, from the same virtual clock
};

struct TimeState {
    double time = 0, unscaledTime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    double accumulator = 0;
};

TimeState& TimeStateRef();

}  // namespace rt
