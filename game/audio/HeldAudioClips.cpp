/*
 * Loads clip data on behalf of sources and remembers each clip it loaded, so that one release
 * undoes exactly those loads.
 */
#include "game/audio/HeldAudioClips.h"

#include <algorithm>

namespace sushi {

void HeldAudioClips::Hold(rt::AudioSource* source) {
    rt::AudioClip* clip = source ? source->clip.get() : nullptr;
    if (!clip || clip->preloadAudioData()) return;
    if (std::find(_clips.begin(), _clips.end(), rt::Ref<rt::AudioClip>(clip)) != _clips.end()) return;
    // A clip whose load fails is not remembered, so a later Hold tries it again.
    if (clip->LoadAudioData()) _clips.emplace_back(clip);
}

void HeldAudioClips::ReleaseAll() {
    for (auto& ref : _clips)
        if (rt::AudioClip* clip = ref.get()) clip->UnloadAudioData();
    _clips.clear();
}

}  // namespace sushi
