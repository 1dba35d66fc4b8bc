#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rt {

// A 64-bit FNV-1a hash built up from values. Floats hash by their bits: two runs of one binary
// that hash alike computed the same numbers, not merely close ones.
class StateHash {
public:
    StateHash& Add(const void* bytes, size_t n);
    StateHash& Add(std::string_view s) { return Add(static_cast<uint64_t>(s.size())).Add(s.data(), s.size()); }
    StateHash& Add(uint64_t v) { return Add(&v, sizeof v); }
    StateHash& Add(int64_t v) { return Add(static_cast<uint64_t>(v)); }
    StateHash& Add(int v) { return Add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
    StateHash& Add(bool v) { return Add(static_cast<uint64_t>(v)); }
    StateHash& Add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return Add(static_cast<uint64_t>(bits));
    }
    uint64_t value() const { return _h; }
    std::string Hex() const;

private:
    uint64_t _h = 0xCBF29CE484222325ull;
};

// What a frame has made of the world, in parts, so that two runs' records show where they part.
struct WorldState {
    uint64_t scenes = 0;   // the loaded scenes in order: name, build index, loaded
    uint64_t objects = 0;  // every live game object: name, active flag, local transform
    size_t objectCount = 0;
    std::string random;  // each random stream's position: "game=12 effects=3"
    uint64_t frame = 0;  // the frame count

    static WorldState Now();
};

}  // namespace rt
