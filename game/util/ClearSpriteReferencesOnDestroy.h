#pragma once
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/Image.h"

namespace sushi {

// Drops the sprites of its object's images when the object is destroyed, so the sprites can
// be released with their atlas.
class ClearSpriteReferencesOnDestroy : public rt::Behaviour {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Taken while alive: once the object is being destroyed its components no longer list.
    std::vector<rt::Ref<rt::Image>> _images;
};

}  // namespace sushi
