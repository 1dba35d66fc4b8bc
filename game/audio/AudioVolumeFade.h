#pragma once
#include <functional>

#include "runtime/anim/Ease.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Ref.h"

namespace sushi {

// Fades an audio source's volume. There is one fade at a time for the whole app, whichever
// fader started it: a new fade cancels the one running, which puts that source's volume back
// and stops it.
class AudioVolumeFade : public rt::Behaviour {
public:
    // Called when a fade ends: the source (null once it is gone), its volume when the fade began,
    // and whether the fade ran to its end (false when it was cancelled).
    using Callback = std::function<void(rt::AudioSource* source, float volumeFrom, bool completed)>;

    void StartFadeFromTo(rt::AudioSource* audioSource, float duration, float volumeFrom, float volumeTo,
                         rt::Ease easeType, Callback onCompleteCallback = {});
    // From the source's volume as it is once a running fade was cancelled.
    void StartFadeTo(rt::AudioSource* audioSource, float duration, float volumeTo, rt::Ease easeType,
                     Callback onCompleteCallback = {});
    void FadeIn(rt::AudioSource* audioSource, float duration, rt::Ease easeType, Callback onCompleteCallback = {});
    void FadeOut(rt::AudioSource* audioSource, float duration, rt::Ease easeType, Callback onCompleteCallback = {});
    // Ends the running fade: volume back to where it began, source stopped, callback told.
    // Nothing when no fade runs, or while a cancel is already under way.
    static void Cancel();

    // The source of the running fade; null when none runs.
    static rt::AudioSource* audioSource();
    static bool IsFading();

    // Forgets the running fade without touching anything (tests, between runs).
    static void ResetShared();

private:
    struct Shared {
        rt::Ref<rt::AudioSource> source;
        bool active = false;
        uint64_t tween = 0;
        float volumeFrom = 0;
        Callback onComplete;
        bool isCancelled = false;
    };
    static Shared& S();
    static void Finish(bool completed);
};

}  // namespace sushi
