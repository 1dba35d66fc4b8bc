#include "runtime/content/Sha256.h"

#include <openssl/evp.h>

#include <cstdlib>

#include "runtime/core/Log.h"

namespace rt {

Sha256::Sha256() : _ctx(EVP_MD_CTX_new()) {
    // Without a digest no download could be verified; that is not a state to go on in.
    if (!_ctx || EVP_DigestInit_ex(_ctx, EVP_sha256(), nullptr) != 1) {
        Log::Error("Sha256: OpenSSL could not start a digest");
        std::abort();
    }
}

Sha256::~Sha256() { EVP_MD_CTX_free(_ctx); }

void Sha256::Update(const void* data, size_t size) {
    if (size) EVP_DigestUpdate(_ctx, data, size);
}

Sha256::Digest Sha256::Finish() {
    Digest d{};
    unsigned int len = 0;
    EVP_DigestFinal_ex(_ctx, d.data(), &len);
    EVP_DigestInit_ex(_ctx, EVP_sha256(), nullptr);  // ready for another message
    return d;
}

}  // namespace rt
