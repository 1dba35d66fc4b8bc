#pragma once
#include <memory>

#include "runtime/content/Archive.h"

namespace sushi {

// An open archive and how many holders it has; it closes when the count reaches 0.
struct LoadedAssetBundle {
    std::shared_ptr<rt::Archive> m_AssetBundle;
    int m_ReferencedCount = 1;
};

}  // namespace sushi
