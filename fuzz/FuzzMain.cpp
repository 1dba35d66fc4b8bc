// One libFuzzer target; SUSHI_FUZZ_TARGET names its entry.
#include <cstdlib>

#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const sushi::fuzz::Target* target = [] {
        auto* t = sushi::fuzz::FindTarget(SUSHI_FUZZ_TARGET);
        if (!t) std::abort();
        return t;
    }();
    if (size > target->maxLen) return -1;  // not worth keeping in the corpus
    target->entry(data, size);
    return 0;
}
