#include "game/audio/AudioVolumeFade.h"

#include "runtime/anim/Tween.h"
#include "runtime/core/Application.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"

namespace sushi {

namespace {
const bool kResetRegistered = rt::Application::AddResetHook([] { AudioVolumeFade::ResetShared(); });
}

AudioVolumeFade::Shared& AudioVolumeFade::S() {
    (void)kResetRegistered;
    static Shared s;
    return s;
}

void AudioVolumeFade::StartFadeFromTo(rt::AudioSource* source, float duration, float volumeFrom, float volumeTo,
                                      rt::Ease easeType, Callback onCompleteCallback) {
    Cancel();
    if (!source || source->IsDestroyed() || !source->gameObject()) {
        rt::Log::Warning("AudioVolumeFade: no audio source to fade");
        return;
    }
    auto& s = S();
    s.source = source;
    s.onComplete = std::move(onCompleteCallback);
    s.volumeFrom = volumeFrom;
    s.active = true;
    auto handle = rt::Tween::Value(source->gameObject(), volumeFrom, volumeTo, duration)
                      .SetEase(easeType)
                      .OnUpdate([](float v) {
                          if (auto* src = S().source.get()) src->volume = v;
                      });
    const uint64_t id = handle.id();
    s.tween = id;
    handle.OnComplete([id] {
        // A completion of a fade that was replaced meanwhile is not ours to report.
        if (S().active && S().tween == id) Finish(true);
    });
}

void AudioVolumeFade::StartFadeTo(rt::AudioSource* source, float duration, float volumeTo, rt::Ease easeType,
                                  Callback onCompleteCallback) {
    // The running fade may be on this very source: read its volume once it has been put back.
    Cancel();
    if (!source) return StartFadeFromTo(source, duration, 0, volumeTo, easeType, std::move(onCompleteCallback));
    StartFadeFromTo(source, duration, source->volume, volumeTo, easeType, std::move(onCompleteCallback));
}

void AudioVolumeFade::FadeIn(rt::AudioSource* source, float duration, rt::Ease easeType, Callback onCompleteCallback) {
    StartFadeFromTo(source, duration, 0, 1, easeType, std::move(onCompleteCallback));
}

void AudioVolumeFade::FadeOut(rt::AudioSource* source, float duration, rt::Ease easeType, Callback onCompleteCallback) {
    StartFadeTo(source, duration, 0, easeType, std::move(onCompleteCallback));
}

void AudioVolumeFade::Cancel() {
    auto& s = S();
    if (s.isCancelled || !s.active) return;
    s.isCancelled = true;
    // Only this fade's tween: other tweens on the same object are someone else's.
    if (s.tween) rt::Tween::Cancel(s.tween);
    if (auto* src = s.source.get()) {
        src->volume = s.volumeFrom;
        src->Stop();
    }
    Finish(false);
    s.isCancelled = false;
}

void AudioVolumeFade::Finish(bool completed) {
    auto& s = S();
    // Cleared before the callback runs, so that the callback may start the next fade.
    rt::AudioSource* src = s.source.get();
    const float from = s.volumeFrom;
    Callback cb = std::move(s.onComplete);
    s.source.reset();
    s.onComplete = nullptr;
    s.tween = 0;
    s.active = false;
    if (cb) cb(src, from, completed);
}

rt::AudioSource* AudioVolumeFade::audioSource() { return S().active ? S().source.get() : nullptr; }

bool AudioVolumeFade::IsFading() {
    auto& s = S();
    if (!s.active) return false;
    // The tween ends silently with its object: a fade whose source went with it is over.
    if (!rt::Tween::IsTweening(s.tween)) {
        s.source.reset();
        s.onComplete = nullptr;
        s.tween = 0;
        s.active = false;
        return false;
    }
    return true;
}

void AudioVolumeFade::ResetShared() { S() = Shared{}; }

RT_REGISTER_COMPONENT(AudioVolumeFade);

}  // namespace sushi
