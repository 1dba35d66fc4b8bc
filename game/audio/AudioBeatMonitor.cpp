/*
 * Follows a playing track and raises a signal per beat. Update starts the CheckBeat routine when
 * the source plays and none is running; the routine compares playback time with the beat length
 * each frame and ends when the music stops.
 */
#include "game/audio/AudioBeatMonitor.h"

#include <cmath>

#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"

namespace sushi {

void AudioBeatMonitor::Awake() { UpdateBeatDeltaTime(); }

void AudioBeatMonitor::SetBpm(float value) {
    bpm = value;
    UpdateBeatDeltaTime();
}

void AudioBeatMonitor::UpdateBeatDeltaTime() {
    if (bpm > 0 && std::isfinite(bpm)) {
        // 120 bpm gives 0.5 seconds per beat; a length of 0 keeps Update from starting a check.
        _beatDeltaTime = 60.0f / bpm;
    } else {
        rt::Log::Warning("AudioBeatMonitor: bpm {0} on {1} gives no beats", bpm, gameObject()->name());
        _beatDeltaTime = 0;
    }
}

void AudioBeatMonitor::Update() {
    if (_beatDeltaTime <= 0 || IsCheckingBeat()) return;
    auto* source = audioSource.get();
    if (source && source->isPlaying()) _checkCoroutine = StartRoutine(CheckBeat());
}

rt::Routine AudioBeatMonitor::CheckBeat() {
    _beatCount = -1;
    _lastAudioTime = 0;
    _onStartCallback.Raise();
    while (true) {
        co_await rt::EndOfFrame();
        auto* source = audioSource.get();
        if (!source || !source->isPlaying()) break;
        const float t = source->time();
        if (_lastAudioTime > t) _beatCount = -1;  // looped or restarted
        // At 0.5 seconds per beat, 1.3 seconds is beat 2. After a long frame only the newest beat
        // is raised, and skipped numbers are not made up.
        const int beat = static_cast<int>(std::floor(t / _beatDeltaTime));
        if (beat > _beatCount) {
            _beatCount = beat;
            _onBeatCallback.Raise(beat);
        }
        _lastAudioTime = t;
    }
    _checkCoroutine = {};
}

void AudioBeatMonitor::Restart() { StopRoutine(_checkCoroutine); }

void AudioBeatMonitor::OnDestroy() { _onBeatCallback.Clear(); }

RT_REGISTER_COMPONENT(AudioBeatMonitor);

}  // namespace sushi
