#pragma once
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioMixer.h"
#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"

namespace rt {

// Plays a clip through the mixer. Field changes reach the sound within the frame; the calls below
// act at once. Playback time advances with the device (the null device: with the frames).
class AudioSource final : public Component {
public:
    Ref<AudioClip> clip;     // serialized
    float volume = 1;        // serialized, 0..1
    float pitch = 1;         // serialized; negative plays backwards, 0 holds
    bool loop = false;       // serialized
    bool mute = false;       // serialized
    bool playOnAwake = true; // serialized

    static void Describe(Fields<AudioSource>& f) {
        f.Field("clip", &AudioSource::clip)
            .Field("volume", &AudioSource::volume)
            .Field("pitch", &AudioSource::pitch)
            .Field("loop", &AudioSource::loop)
            .Field("mute", &AudioSource::mute)
            .Field("playOnAwake", &AudioSource::playOnAwake);
    }

    // Starts the clip from the time set while stopped (else its start; its end with a negative
    // pitch). Refused, with a warning, when the clip's data is not loaded.
    void Play();
    void Stop();  // also ends its one-shots; time goes back to 0
    void Pause();
    void UnPause();
    // Plays `c` once over whatever plays, at volume × volumeScale; isPlaying does not count it.
    void PlayOneShot(AudioClip* c, float volumeScale = 1);
    bool isPlaying() const;
    float time() const;  // seconds into the clip
    void set_time(float seconds);
    int timeSamples() const;

    // Sends the fields and the filters on this object to the mixer (each frame does).
    void Push();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceParams Params() const;
    AudioMixer* Mixer() const;

    uint64_t _voice = 0;
    std::shared_ptr<const AudioData> _playing;  // what _voice plays
    float _startTime = 0;
};

}  // namespace rt
