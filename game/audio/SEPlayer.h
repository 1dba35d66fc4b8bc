#pragma once
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Ref.h"

namespace sushi {

// Plays a sound effect on a given source without restarting it too early. Does nothing while
// the source is gone or has no clip.
class SEPlayer {
public:
    explicit SEPlayer(rt::AudioSource* source) : seAudioSource(source) {}

    rt::Ref<rt::AudioSource> seAudioSource;

    // From the start; stops a playing sound first when asked.
    void PlaySE(bool stopIfPlaying = true);
    // For a sound triggered again and again (a nozzle, a brush): restarts it only once
    // minDelayDuration (0..1) of the clip has played, or when it no longer plays.
    void PlaySEContinuously(float minDelayDuration);
    void StopSE();

private:
    rt::AudioSource* Playable() const;
};

}  // namespace sushi
