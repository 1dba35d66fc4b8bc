#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"

namespace rt {

// Cuts the highs of the audio sources on the same object while enabled.
class AudioLowPassFilter final : public Behaviour {
public:
    float cutoffFrequency = 5000;  // serialized, Hz
    float lowpassResonanceQ = 1;   // serialized

    static void Describe(Fields<AudioLowPassFilter>& f) {
        f.Field("cutoffFrequency", &AudioLowPassFilter::cutoffFrequency)
            .Field("lowpassResonanceQ", &AudioLowPassFilter::lowpassResonanceQ);
    }
};

// Repeats the audio sources on the same object after a delay, fading each repeat, while enabled.
class AudioEchoFilter final : public Behaviour {
public:
    float delay = 500;        // serialized, milliseconds
    float decayRatio = 0.5f;  // serialized
    float wetMix = 1;         // serialized
    float dryMix = 1;         // serialized

    static void Describe(Fields<AudioEchoFilter>& f) {
        f.Field("delay", &AudioEchoFilter::delay)
            .Field("decayRatio", &AudioEchoFilter::decayRatio)
            .Field("wetMix", &AudioEchoFilter::wetMix)
            .Field("dryMix", &AudioEchoFilter::dryMix);
    }
};

}  // namespace rt
