/*
 * Declares the voice component: serialized clips and delays go in, and PlayVoice and StopVoice
 * drive one shared audio source. The private map, pending routine and last voice are the state
 * that these calls share.
 */
#pragma once
#include <map>

#include "game/util/BehaviourEx.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioFilters.h"
#include "runtime/audio/AudioSource.h"

namespace sushi {

// A customer's voice: one clip per moment of the visit, some with a start delay.
class CustomerVoices : public BehaviourEx {
public:
    // The values index the name table in EnumName, so a new entry needs its name at the same
    // position. None has no clip, so asking for it plays nothing.
    enum class VoiceType : int {
        Idling = 0, ComingIn = 1, Sitting = 2, Surprised = 3, Sniffing = 4, Eating = 5, Good = 6, Happy = 7,
        Spicy = 8, Down = 9, Syncope = 10, Paying = 11, PayingHappily = 12, PayingSadly = 13, None = 14,
    };

    // An empty clip is allowed; its voice is then skipped.
    rt::Ref<rt::AudioClip> idle, comeIn, sit, surprised, sniff, eat, good, happy, spicy, down, syncope, pay,
        payHappily, paySadly;  // serialized
    // Only these four types can wait; the others start at once, as does a delay of zero or less.
    float idleDelay = 0, sniffDelay = 0, surprisedDelay = 0, eatDelay = 0;  // serialized; seconds
    rt::Ref<rt::AudioSource> audioSource;                                  // serialized; else found

    static void Describe(rt::Fields<CustomerVoices>& f) {
        f.Field("idle", &CustomerVoices::idle).Field("comeIn", &CustomerVoices::comeIn).Field("sit", &CustomerVoices::sit)
            .Field("surprised", &CustomerVoices::surprised).Field("sniff", &CustomerVoices::sniff)
            .Field("eat", &CustomerVoices::eat).Field("good", &CustomerVoices::good).Field("happy", &CustomerVoices::happy)
            .Field("spicy", &CustomerVoices::spicy).Field("down", &CustomerVoices::down)
            .Field("syncope", &CustomerVoices::syncope).Field("pay", &CustomerVoices::pay)
            .Field("payHappily", &CustomerVoices::payHappily).Field("paySadly", &CustomerVoices::paySadly)
            .Field("idleDelay", &CustomerVoices::idleDelay).Field("sniffDelay", &CustomerVoices::sniffDelay)
            .Field("surprisedDelay", &CustomerVoices::surprisedDelay).Field("eatDelay", &CustomerVoices::eatDelay)
            .Field("audioSource", &CustomerVoices::audioSource);
    }

    // With stopPrevious false a sounding voice wins and the request is dropped. A voice still
    // waiting for its delay is not sounding yet, so it is replaced either way.
    void PlayVoice(VoiceType voiceType, bool stopPrevious = true, bool loop = false, float pitch = 1,
                   bool withEcho = false);
    void StopVoice(bool withFadeout);
    // The last voice asked for that had a clip (tests and the round's log read it).
    VoiceType lastVoice() const { return _lastVoice; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float DelayOf(VoiceType t) const;

    // Filled once in Awake; clips assigned later are not picked up.
    std::map<VoiceType, rt::Ref<rt::AudioClip>> _voiceClips;
    rt::Ref<rt::AudioEchoFilter> _echo;
    // The pending delayed start, if there is one.
    rt::RoutineHandle _delayed;
    VoiceType _lastVoice = VoiceType::None;
};

const char* EnumName(CustomerVoices::VoiceType v);

}  // namespace sushi
