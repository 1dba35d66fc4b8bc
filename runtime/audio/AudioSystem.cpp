/*
 * Owns the mixer and chooses what draws sound from it. With an SDL device open, Callback renders
 * on the audio thread and Frame just sends settings; with none, Frame renders into nothing so that
 * playback time still moves. Either way, PushAll first copies the listener volume and the
 * registered sources' settings to the mixer.
 */
#include "runtime/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "runtime/audio/AudioListener.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Application.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"

namespace rt {

namespace {
void Callback(void* user, Uint8* stream, int len) {
    auto* mixer = static_cast<AudioMixer*>(user);
    // SDL counts bytes and a stereo float frame is 8 of them: 8192 bytes make 1024 frames.
    mixer->Render(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}
}  // namespace

AudioSystem::AudioSystem() : _mixer(std::make_unique<AudioMixer>(48000)) { _mixer->set_masterVolume(AudioListener::volume()); }

// The callback holds a raw pointer to the mixer, so the device must close before _mixer is freed.
AudioSystem::~AudioSystem() { CloseDevice(); }

AudioSystem& AudioSystem::Get() { return Engine::Current().Service<AudioSystem>(); }

bool AudioSystem::OpenDevice() {
    if (_device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Audio: no audio device ({}); sound stays silent", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    want.userdata = _mixer.get();
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!_device) {
        Log::Warning("Audio: cannot open the audio device ({}); sound stays silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL may change just the rate here, and opens the device paused, so the mixer learns the real
    // rate before the first callback.
    _mixer->set_outputRate(have.freq);
    SDL_PauseAudioDevice(_device, 0);
    Log::Info("Audio: playing at {} Hz", have.freq);
    return true;
}

void AudioSystem::CloseDevice() {
    if (!_device) return;
    SDL_CloseAudioDevice(_device);  // waits for the callback to return
    _device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::Register(AudioSource* s) {
    for (auto& r : _sources)
        if (r.get() == s) return;
    _sources.emplace_back(s);
}

void AudioSystem::Unregister(AudioSource* s) {
    RefBase who(s);
    std::erase_if(_sources, [&](const Ref<AudioSource>& r) { return r.same_target(who) || !r; });
}

void AudioSystem::PushAll() {
    _mixer->set_masterVolume(AudioListener::volume());
    for (auto& r : _sources)
        if (AudioSource* s = r.get()) s->Push();
    std::erase_if(_sources, [](const Ref<AudioSource>& r) { return !r; });
}

void AudioSystem::RenderMix(float* out, int frames) {
    PushAll();
    _mixer->Render(out, frames);
}

void AudioSystem::Frame() {
    PushAll();
    if (_device) return;  // the device thread advances playback
    // At 48000 Hz a 1/70 s frame wants 685.71: 685 are rendered and 0.71 carried, so the next
    // wants 686.43 and gets 686.
    double want = Time::unscaledDeltaTime() * static_cast<double>(_mixer->outputRate()) + _carry;
    // The 1e-6 keeps a rounding error such as 799.9999999 from losing a frame; _carry may then dip
    // just below 0.
    int frames = static_cast<int>(std::floor(want + 1e-6));
    _carry = want - frames;
    _mixer->Render(nullptr, frames);
}

namespace {
void Install(Engine& e) {
    e.AddHook(Phase::Audio, [&e] { e.Service<AudioSystem>().Frame(); });
    // A player with a window hears the game; headless runs and tests keep the null device.
    if (!Application::isHeadless()) e.Service<AudioSystem>().OpenDevice();
}
RT_ENGINE_MODULE("Audio", Install);
}  // namespace

}  // namespace rt
