#pragma once
#include <memory>

#include "runtime/ui/Sprite.h"

namespace sushi {

// The album's photo of an entry, read from the data directory: the file's place comes from the
// id alone (the stored name only says whether a photo was taken), and the file is checked as a
// PNG of sane size before it is decoded. Null, with a log line, when there is none or it is bad.
class CollectionPhoto {
public:
    // A photo is a square cut from the screen; nothing larger is ever written.
    static constexpr int kMaxSide = 4096;
    static constexpr size_t kMaxFileBytes = 64u << 20;

    static std::shared_ptr<rt::Sprite> Load(int collectionId);
};

}  // namespace sushi
