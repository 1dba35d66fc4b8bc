#include "game/util/ClearSpriteReferencesOnDestroy.h"

#include "runtime/core/GameObject.h"

namespace sushi {

void ClearSpriteReferencesOnDestroy::Awake() {
    for (auto* image : gameObject()->GetComponents<rt::Image>()) _images.emplace_back(image);
}

void ClearSpriteReferencesOnDestroy::OnDestroy() {
    // Images still alive (this component alone is going), then those going with the object.
    for (auto* image : gameObject()->GetComponents<rt::Image>()) image->sprite.reset();
    for (auto& ref : _images)
        if (auto* image = dynamic_cast<rt::Image*>(ref.object_even_if_destroyed())) image->sprite.reset();
    _images.clear();
}

RT_REGISTER_COMPONENT(ClearSpriteReferencesOnDestroy);

}  // namespace sushi
