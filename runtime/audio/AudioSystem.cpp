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
    static_cast<AudioSystem*>(user)->FillDevice(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}
// Of mix queued for the device in lockstep, at most this many seconds are kept (a stalled
// device drops the oldest rather than growing the queue).
constexpr double kMaxQueuedSeconds = 0.25;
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
    want.userdata = this;
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!_device) {
        Log::Warning("Audio: cannot open the audio device ({}); sound stays silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    _mixer->set_outputRate(have.freq);
    // Decided before the device first pulls: in lockstep not one sample may move on its own.
    _gameClocked.store(Application::isLockstep());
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

void AudioSystem::FillDevice(float* out, int frames) {
    if (!_gameClocked.load()) {
        _mixer->Render(out, frames);
        return;
    }
    const size_t n = 2 * static_cast<size_t>(frames);
    std::lock_guard lock(_queueMutex);
    const size_t have = std::min(n, _queue.size());
    std::copy_n(_queue.begin(), have, out);
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(have));
    std::fill(out + have, out + n, 0.0f);  // the game fell behind: a moment of silence
}

void AudioSystem::Frame() {
    PushAll();
    const bool gameClocked = !_device || Application::isLockstep();
    _gameClocked.store(_device && gameClocked);
    if (!gameClocked) return;  // the device thread advances playback
    double want = Time::unscaledDeltaTime() * static_cast<double>(_mixer->outputRate()) + _carry;
    int frames = static_cast<int>(std::floor(want + 1e-6));
    _carry = want - frames;
    if (!_device) {
        _mixer->Render(nullptr, frames);
        return;
    }
    std::vector<float> mix(2 * static_cast<size_t>(std::max(frames, 0)));
    _mixer->Render(mix.data(), frames);
    std::lock_guard lock(_queueMutex);
    _queue.insert(_queue.end(), mix.begin(), mix.end());
    const auto cap = static_cast<size_t>(2 * kMaxQueuedSeconds * _mixer->outputRate());
    if (_queue.size() > cap) _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(_queue.size() - cap));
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
