/*
 * Every call goes through Playable first, so a lost source or clip makes it a no-op.
 */
#include "game/audio/SEPlayer.h"

#include <algorithm>

namespace sushi {

rt::AudioSource* SEPlayer::Playable() const {
    auto* source = seAudioSource.get();
    return source && source->clip ? source : nullptr;
}

void SEPlayer::PlaySE(bool stopIfPlaying) {
    auto* source = Playable();
    if (!source) return;
    if (stopIfPlaying && source->isPlaying()) source->Stop();
    source->set_time(0);
    source->Play();
}

void SEPlayer::PlaySEContinuously(float minDelayDuration) {
    auto* source = Playable();
    if (!source) return;
    const float f = std::clamp(minDelayDuration, 0.0f, 1.0f);
    // With 0.5 and a 2 second clip, a call at 0.8 s is ignored and one at 1.0 s restarts the
    // sound.
    if (source->isPlaying() && source->time() < f * source->clip->length()) return;
    source->set_time(0);
    source->Play();
}

void SEPlayer::StopSE() {
    if (auto* source = Playable()) source->Stop();
}

}  // namespace sushi
