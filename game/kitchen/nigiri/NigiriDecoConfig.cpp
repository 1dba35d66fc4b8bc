/*
 * Makes the menu sprite from its texture and keeps it for later calls; a missing texture, or one
 * that is no Texture2D, gives null.
 */
#include "game/kitchen/nigiri/NigiriDecoConfig.h"

#include "game/kitchen/base/PhotoNetaSprite.h"
#include "runtime/core/ComponentType.h"
#include "runtime/render/Texture2D.h"

namespace sushi {

std::shared_ptr<rt::Sprite> NigiriDecoConfig::Icon() {
    if (!icon)
        if (const auto* texture = dynamic_cast<const rt::Texture2D*>(iconTexture.get()))
            icon = PhotoNetaSprite::FromTexture(*texture);
    return icon;
}

RT_REGISTER_COMPONENT(NigiriDecoConfig);

}  // namespace sushi
