#pragma once
#include <memory>
#include <vector>

#include "runtime/core/Object.h"
#include "runtime/ui/Sprite.h"

namespace rt {

// A short silent film as a sequence of pictures at a frame rate. The file is JSON:
//   {"frameRate": 8, "frameCount": 16, "columns": 4, "frames": "Movies/splash.hd.png"}
// where the picture holds the frames in reading order, `columns` to a row (1 when left out), all
// of one size.
class VideoClip : public Object {
public:
    float frameRate = 0;
    std::vector<std::shared_ptr<Sprite>> frames;

    int frameCount() const { return static_cast<int>(frames.size()); }
    double length() const { return frameRate > 0 ? frames.size() / static_cast<double>(frameRate) : 0; }
};

}  // namespace rt
