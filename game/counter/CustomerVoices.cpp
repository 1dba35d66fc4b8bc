/*
 * Turns a request for a kind of voice into playback on a single audio source. Awake builds a map
 * from voice type to clip, and PlayVoice looks the clip up there, sets up the source and starts it
 * at once or through a delayed routine. Both PlayVoice and StopVoice cancel that routine first, so
 * at most one start is pending. OnDestroy unloads what Awake loaded on demand.
 */
#include "game/counter/CustomerVoices.h"

#include "runtime/core/GameObject.h"

namespace sushi {

using VT = CustomerVoices::VoiceType;

const char* EnumName(VT v) {
    static const char* names[] = {"Idling", "ComingIn", "Sitting", "Surprised", "Sniffing", "Eating", "Good", "Happy",
                                  "Spicy", "Down", "Syncope", "Paying", "PayingHappily", "PayingSadly", "None"};
    // The value indexes the table directly, so its order must follow the enum: 6 gives "Good", and
    // 15 or -1 gives "None".
    const int i = static_cast<int>(v);
    return i >= 0 && i <= 14 ? names[i] : "None";
}

void CustomerVoices::Awake() {
    if (!audioSource) audioSource = GetComponent<rt::AudioSource>();
    if (auto* s = audioSource.get()) s->playOnAwake = false;
    _echo = GetComponent<rt::AudioEchoFilter>();
    const std::pair<VT, rt::Ref<rt::AudioClip>*> clips[] = {
        {VT::Idling, &idle},      {VT::ComingIn, &comeIn}, {VT::Sitting, &sit},     {VT::Surprised, &surprised},
        {VT::Sniffing, &sniff},   {VT::Eating, &eat},      {VT::Good, &good},       {VT::Happy, &happy},
        {VT::Spicy, &spicy},      {VT::Down, &down},       {VT::Syncope, &syncope}, {VT::Paying, &pay},
        {VT::PayingHappily, &payHappily}, {VT::PayingSadly, &paySadly}};
    for (const auto& [type, clip] : clips) {
        rt::AudioClip* c = clip->get();
        // A type without a clip stays out of the map, which makes PlayVoice ignore it.
        if (!c) continue;
        _voiceClips[type] = c;
        if (!c->preloadAudioData()) c->LoadAudioData();
    }
}

void CustomerVoices::OnDestroy() {
    // Clips that preload themselves are left alone; this mirrors the load condition in Awake and
    // must run before the handles are dropped.
    for (auto& [type, clip] : _voiceClips)
        if (auto* c = clip.get(); c && !c->preloadAudioData() && c->loadState() == rt::AudioDataLoadState::Loaded)
            c->UnloadAudioData();
    _voiceClips.clear();
    for (auto* clip : {&idle, &comeIn, &sit, &surprised, &sniff, &eat, &good, &happy, &spicy, &down, &syncope, &pay,
                       &payHappily, &paySadly})
        clip->reset();
}

float CustomerVoices::DelayOf(VT t) const {
    switch (t) {
        case VT::Idling: return idleDelay;
        case VT::Surprised: return surprisedDelay;
        case VT::Sniffing: return sniffDelay;
        case VT::Eating: return eatDelay;
        default: return 0;
    }
}

void CustomerVoices::PlayVoice(VT voiceType, bool stopPrevious, bool loop, float pitch, bool withEcho) {
    auto it = _voiceClips.find(voiceType);
    // Leaving here keeps the current voice and _lastVoice untouched.
    if (it == _voiceClips.end() || !it->second) return;
    rt::AudioSource* source = audioSource.get();
    if (!source) return;
    if (source->isPlaying()) {
        if (!stopPrevious) return;
        source->Stop();
    }
    // An older delayed start would otherwise play the new clip too early.
    StopRoutine(_delayed);
    if (auto* echo = _echo.get()) echo->set_enabled(withEcho);
    source->clip = it->second;
    source->loop = loop;
    source->pitch = pitch;
    _lastVoice = voiceType;
    const float delay = DelayOf(voiceType);
    if (delay > 0) {
        // The source may be destroyed during the delay, so the routine holds a handle and checks
        // it.
        rt::Ref<rt::AudioSource> s(source);
        _delayed = Invoke(
            [s] {
                if (auto* src = s.get()) src->Play();
            },
            delay);
    } else {
        source->Play();
    }
}

void CustomerVoices::StopVoice(bool withFadeout) {
    rt::AudioSource* source = audioSource.get();
    if (!source) return;
    // A voice still waiting for its delay would otherwise start after the stop.
    StopRoutine(_delayed);
    if (withFadeout)
        FadeoutBGM(source);
    else
        source->Stop();
}

RT_REGISTER_COMPONENT(CustomerVoices);

}  // namespace sushi
