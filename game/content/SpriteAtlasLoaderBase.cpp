/*
 * Loads a screen-variant atlas by name and hands its sprites to images chosen by a subclass. Start
 * has the subclass fill the list, asks an AtlasLoader on the same object for the atlas and hides
 * the listed images. OnAtlas later shows those images whose sprite was found, and OnDestroy takes
 * the sprites out again.
 */
#include "game/content/SpriteAtlasLoaderBase.h"

#include "game/app/DeviceUtils.h"
#include "game/content/AtlasLoader.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"

namespace sushi {

std::string SpriteAtlasLoaderBase::AtlasPath() const {
    return "SpriteAtlases/" + GetAtlasName() + "." + DeviceUtils::ScreenVariantName(DeviceUtils::GetScreenVariant());
}

void SpriteAtlasLoaderBase::Start() {
    // Read here rather than when created: a scene sets the image fields after adding the loader.
    FillImageSettings();
    auto* loader = gameObject()->AddComponent<AtlasLoader>();
    // The callback may come after this component is gone, so it holds a Ref and checks it rather
    // than keeping a bare pointer.
    rt::Ref<SpriteAtlasLoaderBase> self(this);
    loader->StartLoading(AtlasPath(), [self](rt::SpriteAtlas* atlas) {
        if (SpriteAtlasLoaderBase* owner = self.get()) owner->OnAtlas(atlas);
    });
    for (auto& [image, sprite] : _imageSettings)
        if (rt::Image* i = image.get()) i->set_enabled(false);
}

void SpriteAtlasLoaderBase::OnAtlas(rt::SpriteAtlas* atlas) {
    if (!atlas) {
        rt::Log::Warning("{}: no sprite atlas at {}; its images stay hidden", GetAtlasName(), AtlasPath());
        return;
    }
    rt::Log::Debug("spriteAtlas: {}", atlas->spriteCount());
    for (auto& [image, spriteName] : _imageSettings) {
        rt::Image* i = image.get();
        // An image that has gone, or one listed without a sprite name, is passed over without a
        // warning.
        if (!i || spriteName.empty()) continue;
        auto sprite = atlas->GetSprite(spriteName);
        if (!sprite) {
            rt::Log::Warning("{}: the atlas has no sprite {}; its image stays hidden", GetAtlasName(), spriteName);
            continue;
        }
        i->sprite = std::move(sprite);
        i->set_enabled(true);
    }
    // The subclass hook runs after the images are filled and before the loader is removed.
    OnSpriteAtlasLoaded(*atlas);
    if (auto* loader = gameObject()->GetComponent<AtlasLoader>()) rt::Destroy(loader);
}

void SpriteAtlasLoaderBase::OnDestroy() {
    for (auto& [image, sprite] : _imageSettings)
        if (rt::Image* i = image.get()) i->sprite.reset();
}

}  // namespace sushi
