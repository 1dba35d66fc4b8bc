/*
 * Keeps the master volume in an atomic and hands each accepted change to the current engine's
 * mixer, if there is one.
 */
#include "runtime/audio/AudioListener.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "runtime/audio/AudioSystem.h"
#include "runtime/core/Application.h"

namespace rt {

namespace {
std::atomic<float> g_volume{1.0f};
const bool kReset = Application::AddResetHook([] { g_volume.store(1.0f); });
}  // namespace

float AudioListener::volume() { return g_volume.load(); }

void AudioListener::set_volume(float v) {
    // Clamping would let NaN through, because its comparisons are all false.
    if (!std::isfinite(v)) return;
    g_volume.store(std::clamp(v, 0.0f, 1.0f));
    if (Engine::HasCurrent())
        if (auto* s = Engine::Current().FindService<AudioSystem>()) s->mixer().set_masterVolume(g_volume.load());
}

}  // namespace rt
