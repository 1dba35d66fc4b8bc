#pragma once
#include <memory>

#include "runtime/render/RenderTexture.h"

namespace sushi {

// A render texture shared by every canvas whose material has one name, with the number of
// canvases holding it. Creating one counts one reference.
class RenderTextureReference {
public:
    explicit RenderTextureReference(std::unique_ptr<rt::RenderTexture> texture) : _texture(std::move(texture)) {}

    rt::RenderTexture* renderTexture() const { return _texture.get(); }
    int ReferenceCount() const { return _referenceCount; }
    void Refered() { ++_referenceCount; }
    void Unrefered() { --_referenceCount; }
    // Hands the texture over for release (the entry is going).
    std::unique_ptr<rt::RenderTexture> Take() { return std::move(_texture); }

private:
    std::unique_ptr<rt::RenderTexture> _texture;
    int _referenceCount = 1;
};

}  // namespace sushi
