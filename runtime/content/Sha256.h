#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// SHA-256, for verifying downloaded archives against the manifest.
class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    Sha256();
    void Update(const void* data, size_t size);
    Digest Finish();

    static Digest Of(std::string_view bytes);
    static std::string HexOf(std::string_view bytes);
    static std::string ToHex(const Digest& d);

private:
    void Block(const uint8_t* p);

    uint32_t _h[8];
    uint8_t _buf[64];
    size_t _bufLen = 0;
    uint64_t _total = 0;
};

}  // namespace rt
