#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Object.h"

namespace rt {

// Decoded samples, interleaved floats in -1..1. Shared with the mixer's voices, so a clip may
// unload while a voice still finishes with them.
struct AudioData {
    std::vector<float> samples;
    int channels = 1;
    int frequency = 44100;
    int frames() const { return channels > 0 ? static_cast<int>(samples.size() / channels) : 0; }
};

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

// A sound. Its sample data is loaded and unloaded by reference count: every LoadAudioData needs
// its UnloadAudioData, and the data goes when the last user lets go (never for a preloaded clip).
class AudioClip : public Object {
public:
    // A clip of silence to fill with SetData (generated sounds, tests); always loaded.
    static std::unique_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
    // A 16-bit PCM WAV file, mono or stereo. Null, with an error naming `name`, when the file is
    // not one (bad header, truncated data, unsupported format).
    static std::unique_ptr<AudioClip> FromWav(std::string bytes, std::string name, bool preload = true);

    float length() const;  // seconds
    int samples() const { return _frames; }  // sample frames per channel
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    bool preloadAudioData() const { return _preload; }
    AudioDataLoadState loadState() const;
    int dataUsers() const { return _users; }

    bool LoadAudioData();
    bool UnloadAudioData();

    // Interleaved samples from `offsetSamples` (frames); false when out of range or not loaded.
    bool SetData(const float* data, size_t count, int offsetSamples);
    bool GetData(float* data, size_t count, int offsetSamples) const;

    // The loaded data, or null.
    std::shared_ptr<const AudioData> data() const { return _data; }

private:
    bool Decode();

    std::string _encoded;  // the WAV file, kept to decode again after an unload
    size_t _dataOffset = 0;
    std::shared_ptr<AudioData> _data;
    int _frames = 0, _channels = 1, _frequency = 44100;
    bool _preload = true;
    bool _failed = false;
    int _users = 0;
};

}  // namespace rt
