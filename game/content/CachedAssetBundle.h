#pragma once
#include <string>

#include "runtime/content/Hash128.h"

namespace sushi {

// How an archive is kept in the cache: a cache name and a 128-bit version hash. An empty name
// means "not described" (the archive is fetched uncached).
struct CachedAssetBundle {
    std::string name;
    rt::Hash128 hash;

    bool IsSet() const { return !name.empty(); }
};

}  // namespace sushi
