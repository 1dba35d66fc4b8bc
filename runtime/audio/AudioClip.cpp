/*
 * Builds clips of interleaved float samples, either from 16-bit PCM WAV bytes or as silence of a
 * requested length. FromWav lets ParseWav check the header and locate the samples before any clip
 * exists; Decode then converts them from the kept bytes, at once for a preloaded clip or at the
 * first LoadAudioData otherwise. Once a clip has been handed out, its sample block is replaced as
 * a whole and not edited, so a reader that took the shared pointer earlier keeps a consistent
 * block.
 */
#include "runtime/audio/AudioClip.h"

#include <cstdint>
#include <cstring>

#include "runtime/core/Log.h"

namespace rt {

namespace {

// Each byte goes through uint8_t because plain char may be signed: 0x80 would otherwise widen with
// its high bits set and spoil the other bytes. The caller makes sure that four bytes are there.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// Meaningful only after ParseWav returns true, since a refused file may leave some fields filled.
// The offset counts bytes from the start of the file.
struct WavInfo {
    int channels = 0, frequency = 0, frames = 0;
    size_t dataOffset = 0;
};

// Walks the RIFF chunks; every size is checked against the bytes that are really there.
bool ParseWav(const std::string& b, WavInfo& out, std::string& why) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        why = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFmt = false;
    size_t at = 12;
    // Requiring the whole 8-byte chunk header keeps body within the file, so the subtraction in
    // the size check cannot wrap around.
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint64_t size = U32(b, at + 4);
        size_t body = at + 8;
        if (size > b.size() - body) {
            why = "chunk \"" + id + "\" runs past the end of the file (truncated)";
            return false;
        }
        if (id == "fmt ") {
            if (size < 16) {
                why = "format chunk too short";
                return false;
            }
            int format = U16(b, body);
            out.channels = U16(b, body + 2);
            out.frequency = static_cast<int>(U32(b, body + 4));
            int blockAlign = U16(b, body + 12);
            int bits = U16(b, body + 14);
            if (format != 1 || bits != 16) {
                why = "only 16-bit PCM is supported";
                return false;
            }
            if (out.channels != 1 && out.channels != 2) {
                why = "only mono or stereo is supported";
                return false;
            }
            if (out.frequency < 4000 || out.frequency > 192000) {
                why = "sample rate out of range";
                return false;
            }
            if (blockAlign != out.channels * 2) {
                why = "block alignment does not match the format";
                return false;
            }
            haveFmt = true;
        } else if (id == "data") {
            // The frame size comes from the channel count, which is still zero before the format
            // chunk; the remainder below would then divide by zero.
            if (!haveFmt) {
                why = "data before the format chunk";
                return false;
            }
            // A stereo frame takes 4 bytes, so 12 bytes make 3 frames and 10 bytes are refused.
            if (size % (out.channels * 2) != 0) {
                why = "data is not a whole number of frames (truncated)";
                return false;
            }
            out.frames = static_cast<int>(size / (out.channels * 2));
            out.dataOffset = body;
            return true;
        }
        // Chunk bodies are padded to an even length that the size leaves out: a 5-byte body at 20
        // puts the next header at 26.
        at = body + size + (size & 1);
    }
    why = haveFmt ? "no data chunk" : "no format chunk";
    return false;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    // The product is widened to 64 bits before multiplying, as it could overflow an int. With two
    // channels the cap allows 536870912 frames.
    if (lengthSamples < 0 || channels < 1 || channels > 8 || frequency < 1000 || frequency > 192000 ||
        static_cast<int64_t>(lengthSamples) * channels > (int64_t{1} << 30)) {
        Log::Error("AudioClip {}: cannot make {} samples of {} channels at {} Hz", name, lengthSamples, channels, frequency);
        return nullptr;
    }
    auto c = std::make_unique<AudioClip>();
    c->set_name(std::move(name));
    c->_frames = lengthSamples;
    c->_channels = channels;
    c->_frequency = frequency;
    c->_data = std::make_shared<AudioData>();
    c->_data->channels = channels;
    c->_data->frequency = frequency;
    c->_data->samples.assign(static_cast<size_t>(lengthSamples) * channels, 0.0f);
    return c;
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string bytes, std::string name, bool preload) {
    WavInfo info;
    std::string why;
    if (!ParseWav(bytes, info, why)) {
        Log::Error("AudioClip {}: refused: {}", name, why);
        return nullptr;
    }
    auto c = std::make_unique<AudioClip>();
    c->set_name(std::move(name));
    c->_encoded = std::move(bytes);
    c->_dataOffset = info.dataOffset;
    c->_frames = info.frames;
    c->_channels = info.channels;
    c->_frequency = info.frequency;
    c->_preload = preload;
    if (preload) {
        c->Decode();
        c->_encoded.clear();  // a preloaded clip never decodes again
        c->_encoded.shrink_to_fit();
    }
    return c;
}

// Fills a new block aside and publishes it only when complete. The encoded bytes stay untouched,
// so this can run again after an unload.
bool AudioClip::Decode() {
    size_t count = static_cast<size_t>(_frames) * _channels;
    if (_dataOffset + count * 2 > _encoded.size()) {
        _failed = true;
        return false;
    }
    auto d = std::make_shared<AudioData>();
    d->channels = _channels;
    d->frequency = _frequency;
    d->samples.resize(count);
    const char* p = _encoded.data() + _dataOffset;
    for (size_t i = 0; i < count; ++i) {
        int16_t s;
        std::memcpy(&s, p + i * 2, 2);  // WAV is little-endian, as every target of ours
        // Maps -32768 to exactly -1 and 32767 to just under 1.
        d->samples[i] = static_cast<float>(s) / 32768.0f;
    }
    _data = std::move(d);
    return true;
}

float AudioClip::length() const { return _frequency > 0 ? static_cast<float>(_frames) / _frequency : 0; }

AudioDataLoadState AudioClip::loadState() const {
    // Data is asked for first because the failure flag is never cleared once set.
    if (_data) return AudioDataLoadState::Loaded;
    return _failed ? AudioDataLoadState::Failed : AudioDataLoadState::Unloaded;
}

bool AudioClip::LoadAudioData() {
    // Only a load that finds no data decodes; others just raise the count. A failed load leaves
    // the count alone, so it needs no matching unload.
    if (!_data && !Decode()) {
        Log::Error("AudioClip {}: its data cannot be loaded", name());
        return false;
    }
    ++_users;
    return true;
}

bool AudioClip::UnloadAudioData() {
    if (_users > 0) --_users;
    // The block is dropped only when it can be rebuilt: clips from Create and preloaded ones hold
    // no encoded bytes. Voices sharing the block keep it alive until they let go.
    if (_users == 0 && !_preload && !_encoded.empty()) _data.reset();
    return true;
}

bool AudioClip::SetData(const float* data, size_t count, int offsetSamples) {
    if (!_data || !data || offsetSamples < 0) return false;
    // The offset counts frames but count is in single floats. A stereo clip of 100 frames holds
    // 200 floats, so offset 90 starts at 180 and leaves room for 20. Comparing count with the
    // remainder avoids overflow in start + count.
    size_t start = static_cast<size_t>(offsetSamples) * _channels;
    if (start > _data->samples.size() || count > _data->samples.size() - start) return false;
    // Voices may hold the old samples: write a fresh copy rather than under their feet.
    auto fresh = std::make_shared<AudioData>(*_data);
    std::memcpy(fresh->samples.data() + start, data, count * sizeof(float));
    _data = std::move(fresh);
    return true;
}

bool AudioClip::GetData(float* data, size_t count, int offsetSamples) const {
    if (!_data || !data || offsetSamples < 0) return false;
    size_t start = static_cast<size_t>(offsetSamples) * _channels;
    if (start > _data->samples.size() || count > _data->samples.size() - start) return false;
    std::memcpy(data, _data->samples.data() + start, count * sizeof(float));
    return true;
}

}  // namespace rt
