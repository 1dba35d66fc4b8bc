#pragma once
#include <cstdint>
#include <vector>

#include "runtime/core/Object.h"

namespace rt {

// RGBA8 pixels on the CPU, the interface's own texture type (sprites, the font atlas). The
// renderer uploads it when `version` changed since it last looked.
class PixelTexture : public Object {
public:
    PixelTexture(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    std::vector<uint8_t>& mutable_pixels() {
        ++_version;
        return _pixels;
    }
    uint64_t version() const { return _version; }

private:
    int _width, _height;
    std::vector<uint8_t> _pixels;
    uint64_t _version = 1;
};

}  // namespace rt
