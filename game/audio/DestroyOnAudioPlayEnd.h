#pragma once
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Ref.h"

namespace sushi {

// A one-shot sound on an object of its own that survives scene changes and goes away when the
// sound has played, so a button that closes its scene still sounds to the end.
class DestroyOnAudioPlayEnd : public rt::Behaviour {
public:
    rt::Ref<rt::AudioSource> audioSource;  // serialized

    static void Describe(rt::Fields<DestroyOnAudioPlayEnd>& f) {
        f.Field("audioSource", &DestroyOnAudioPlayEnd::audioSource);
    }

    static constexpr const char* OBJECT_NAME = "DestroyOnAudioPlayEndObject";

    // A new object holding `clip` (not playing yet), marked to survive scene loads.
    static DestroyOnAudioPlayEnd* CreateWithObject(rt::AudioClip* clip);
    // Plays once; the object goes on the first frame the sound no longer plays. Later calls
    // do nothing.
    void StartPlaying();

protected:
    void OnDestroy() override;

private:
    rt::Routine DestroyWhenEnded();

    bool _isStarted = false;
    // The clip's data held for the sound, so a scene that unloads the clip does not cut it.
    rt::Ref<rt::AudioClip> _heldClip;
};

}  // namespace sushi
