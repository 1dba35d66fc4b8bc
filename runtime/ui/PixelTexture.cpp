/*
 * Allocates four bytes per pixel, all opaque white; negative dimensions count as zero.
 */
#include "runtime/ui/PixelTexture.h"

#include <algorithm>

namespace rt {

PixelTexture::PixelTexture(int width, int height)
    : _width(std::max(0, width)), _height(std::max(0, height)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 255) {}

}  // namespace rt
