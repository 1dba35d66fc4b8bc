#pragma once
#include <vector>

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Ref.h"

namespace sushi {

// The audio data a scene loads for its own sources, each clip once, let go when the scene goes.
// Preloaded clips are never held: their data stays anyway.
class HeldAudioClips {
public:
    HeldAudioClips() = default;
    HeldAudioClips(const HeldAudioClips&) = delete;
    HeldAudioClips& operator=(const HeldAudioClips&) = delete;
    ~HeldAudioClips() { ReleaseAll(); }

    // Loads the data of the source's clip (when it has one that is not preloaded).
    void Hold(rt::AudioSource* source);
    void ReleaseAll();

private:
    std::vector<rt::Ref<rt::AudioClip>> _clips;
};

}  // namespace sushi
