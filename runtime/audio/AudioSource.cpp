/*
 * Turns a component's fields and the filters beside it into voices on the engine's mixer. Play and
 * PlayOneShot start voices in one group, named by the instance id, so Push and Stop address them
 * together. The voice from Play is also remembered in _voice with its data in _playing, and
 * pausing, seeking and time work on that one. A time set while nothing is active waits in
 * _startTime for the next Play.
 */
#include "runtime/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "runtime/audio/AudioFilters.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"

namespace rt {

AudioMixer* AudioSource::Mixer() const {
    if (!Engine::HasCurrent()) return nullptr;
    return &Engine::Current().Service<AudioSystem>().mixer();
}

VoiceParams AudioSource::Params() const {
    VoiceParams p;
    // std::clamp lets NaN through, since both its comparisons are false, so bad values are swapped
    // first: an infinite pitch becomes 1, not 3.
    auto finite = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    p.volume = std::clamp(finite(volume, 1), 0.0f, 1.0f);
    p.pitch = std::clamp(finite(pitch, 1), -3.0f, 3.0f);
    p.loop = loop;
    p.mute = mute;
    if (GameObject* go = gameObject()) {
        // The first enabled filter of a kind wins; later ones are ignored.
        for (auto* f : go->GetComponents<AudioLowPassFilter>())
            if (f->isActiveAndEnabled()) {
                p.lowPass = true;
                p.cutoffFrequency = finite(f->cutoffFrequency, 5000);
                p.lowpassResonanceQ = finite(f->lowpassResonanceQ, 1);
                break;
            }
        for (auto* f : go->GetComponents<AudioEchoFilter>())
            if (f->isActiveAndEnabled()) {
                p.echo = true;
                p.echoDelayMs = finite(f->delay, 500);
                p.echoDecayRatio = std::clamp(finite(f->decayRatio, 0.5f), 0.0f, 1.0f);
                p.echoWetMix = std::clamp(finite(f->wetMix, 1), 0.0f, 1.0f);
                p.echoDryMix = std::clamp(finite(f->dryMix, 1), 0.0f, 1.0f);
                break;
            }
    }
    return p;
}

void AudioSource::Push() {
    if (AudioMixer* m = Mixer()) m->Update(static_cast<uint64_t>(GetInstanceID()), Params());
}

void AudioSource::Play() {
    AudioMixer* m = Mixer();
    if (!m) return;
    if (_voice) m->Stop(_voice);
    _voice = 0;
    _playing.reset();
    AudioClip* c = clip.get();
    // Taken and zeroed before the clip is checked, so a Play that finds no clip or no data still
    // uses up the stored time.
    float start = _startTime;
    _startTime = 0;
    if (!c) return;
    auto data = c->data();
    if (!data) {
        Log::Warning("AudioSource {}: clip {} has no audio data loaded; not played",
                     gameObject() ? gameObject()->name() : "?", c->name());
        return;
    }
    VoiceParams p = Params();
    // Seconds to frames of the data: 1.5 s at 44100 Hz is frame 66150.
    double frame = static_cast<double>(start) * data->frequency;
    if (p.pitch < 0 && start <= 0) frame = data->frames() - 1;  // backwards from the end
    _voice = m->Play(static_cast<uint64_t>(GetInstanceID()), data, p, frame, false);
    // Kept because clip may be reassigned while the voice runs; time and set_time must convert
    // with the rate of what is sounding.
    if (_voice) _playing = std::move(data);
}

void AudioSource::Stop() {
    _startTime = 0;
    _playing.reset();
    _voice = 0;
    if (AudioMixer* m = Mixer()) m->StopGroup(static_cast<uint64_t>(GetInstanceID()));
}

void AudioSource::Pause() {
    if (AudioMixer* m = Mixer(); m && _voice) m->Pause(_voice, true);
}

void AudioSource::UnPause() {
    if (AudioMixer* m = Mixer(); m && _voice) m->Pause(_voice, false);
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    AudioMixer* m = Mixer();
    if (!m || !c) return;
    auto data = c->data();
    if (!data) {
        Log::Warning("AudioSource {}: one-shot clip {} has no audio data loaded; not played",
                     gameObject() ? gameObject()->name() : "?", c->name());
        return;
    }
    VoiceParams p = Params();
    p.loop = false;
    double frame = p.pitch < 0 ? data->frames() - 1 : 0;
    // A negative scale becomes 0, and NaN or infinity becomes 1. The returned id is dropped, so a
    // one-shot can be reached only through its group.
    m->Play(static_cast<uint64_t>(GetInstanceID()), std::move(data), p, frame, true,
            std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f);
}

bool AudioSource::isPlaying() const {
    AudioMixer* m = Mixer();
    return m && _voice && m->Active(_voice) && !m->Paused(_voice);
}

float AudioSource::time() const {
    AudioMixer* m = Mixer();
    // Play zeroed _startTime, so once its voice ends this reads 0 until set_time stores something.
    if (m && _voice && m->Active(_voice) && _playing)
        return static_cast<float>(m->Position(_voice) / _playing->frequency);
    return _startTime;
}

void AudioSource::set_time(float seconds) {
    if (!std::isfinite(seconds)) return;
    AudioClip* c = clip.get();
    // With no clip the length is 0 and the time clamps to 0.
    float len = c ? c->length() : 0;
    seconds = std::clamp(seconds, 0.0f, len);
    AudioMixer* m = Mixer();
    if (m && _voice && m->Active(_voice) && _playing) {
        m->Seek(_voice, static_cast<double>(seconds) * _playing->frequency);
        return;
    }
    _startTime = seconds;
}

int AudioSource::timeSamples() const {
    AudioClip* c = clip.get();
    return c ? static_cast<int>(std::floor(time() * c->frequency())) : 0;
}


void AudioSource::OnEnable() {
    Engine::Current().Service<AudioSystem>().Register(this);
    // Runs again on each enable; OnDisable has reset the time by then, so the clip restarts
    // instead of resuming.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Engine::Current().Service<AudioSystem>().Unregister(this);
}

void AudioSource::OnDestroy() {
    if (auto* s = Engine::Current().FindService<AudioSystem>()) {
        s->mixer().StopGroup(static_cast<uint64_t>(GetInstanceID()));
        s->Unregister(this);
    }
}

RT_REGISTER_COMPONENT(AudioSource);
RT_REGISTER_COMPONENT(AudioLowPassFilter);
RT_REGISTER_COMPONENT(AudioEchoFilter);

}  // namespace rt
