#pragma once
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Signal.h"

namespace sushi {

// Turns a playing music track into numbered beats for animations: beat n fires once playback
// passes n × 60 / bpm seconds. A loop or a restart of the track numbers from 0 again.
class AudioBeatMonitor : public rt::Behaviour {
public:
    rt::Ref<rt::AudioSource> audioSource;  // serialized
    float bpm = 120;                        // serialized

    static void Describe(rt::Fields<AudioBeatMonitor>& f) {
        f.Field("audioSource", &AudioBeatMonitor::audioSource).Field("bpm", &AudioBeatMonitor::bpm);
    }

    using OnAudioBeatEvent = rt::Signal<int>;
    using OnAudioStartEvent = rt::Signal<>;

    OnAudioBeatEvent& OnBeatCallback() { return _onBeatCallback; }
    OnAudioStartEvent& OnStartCallback() { return _onStartCallback; }
    float BeatDeltaTime() const { return _beatDeltaTime; }
    bool IsCheckingBeat() const { return IsRoutineRunning(_checkCoroutine); }

    // Stops the check; the next frame starts a new one while the music plays.
    void Restart();
    // A new tempo for the next check (a new track); the beat length follows it.
    void SetBpm(float value);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    rt::Routine CheckBeat();
    void UpdateBeatDeltaTime();

    OnAudioBeatEvent _onBeatCallback;
    OnAudioStartEvent _onStartCallback;
    float _beatDeltaTime = 0;
    int _beatCount = -1;
    rt::RoutineHandle _checkCoroutine;
    float _lastAudioTime = 0;
};

}  // namespace sushi
