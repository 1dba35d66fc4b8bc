#pragma once
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/SpriteAtlas.h"

namespace sushi {

// Puts the sprites of a built-in atlas, in the device's screen variant, into a scene's images,
// and takes them out again when the scene goes. Until the atlas has arrived the images are
// hidden, so none shows a wrong picture.
class SpriteAtlasLoaderBase : public rt::Behaviour {
public:
    virtual std::string GetAtlasName() const = 0;
    // "SpriteAtlases/{name}.{variant}".
    std::string AtlasPath() const;
    const std::vector<std::pair<rt::Ref<rt::Image>, std::string>>& imageSettings() const { return _imageSettings; }

protected:
    void Start() override;
    void OnDestroy() override;
    // Fills _imageSettings in the order the images are listed.
    virtual void FillImageSettings() = 0;
    virtual void OnSpriteAtlasLoaded(rt::SpriteAtlas& spriteAtlas) { (void)spriteAtlas; }

    std::vector<std::pair<rt::Ref<rt::Image>, std::string>> _imageSettings;

private:
    void OnAtlas(rt::SpriteAtlas* atlas);
};

}  // namespace sushi
