#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace rt {

// SHA-256 (OpenSSL's EVP digest), for verifying downloaded archives against the manifest.
class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(const void* data, size_t size);
    Digest Finish();

    static Digest Of(std::string_view bytes);
    static std::string HexOf(std::string_view bytes);
    static std::string ToHex(const Digest& d);

private:
    evp_md_ctx_st* _ctx = nullptr;
};

}  // namespace rt
