/*
 * Plays one clip and then destroys the object. CreateWithObject only prepares the object; the
 * caller must call StartPlaying, which starts the routine that checks the source each frame and
 * ends with Destroy.
 */
#include "game/audio/DestroyOnAudioPlayEnd.h"

#include "runtime/core/Engine.h"

namespace sushi {

DestroyOnAudioPlayEnd* DestroyOnAudioPlayEnd::CreateWithObject(rt::AudioClip* clip) {
    auto* go = rt::GameObject::Create(OBJECT_NAME);
    auto* source = go->AddComponent<rt::AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    auto* self = go->AddComponent<DestroyOnAudioPlayEnd>();
    self->audioSource = source;
    rt::DontDestroyOnLoad(go);
    return self;
}

void DestroyOnAudioPlayEnd::StartPlaying() {
    if (_isStarted) return;
    auto* source = audioSource.get();
    if (!source) return;
    _isStarted = true;
    auto* clip = source->clip.get();
    if (!clip) {
        // With no clip nothing would ever play, so the object goes at once.
        rt::Destroy(gameObject());
        return;
    }
    // Held only if the load succeeded, so OnDestroy unloads just what was loaded here.
    if (clip->LoadAudioData()) _heldClip = clip;
    source->Play();
    StartRoutine(DestroyWhenEnded());
}

rt::Routine DestroyOnAudioPlayEnd::DestroyWhenEnded() {
    while (true) {
        co_await rt::NextFrame();
        auto* source = audioSource.get();
        if (!source || !source->isPlaying()) break;
    }
    rt::Destroy(gameObject());
}

void DestroyOnAudioPlayEnd::OnDestroy() {
    if (auto* clip = _heldClip.get()) clip->UnloadAudioData();
    _heldClip.reset();
}

RT_REGISTER_COMPONENT(DestroyOnAudioPlayEnd);

}  // namespace sushi
