#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Bounds.h"
#include "runtime/core/Fields.h"

namespace sushi {

// Development overlay: a red, half-transparent box over the bounds of this object's collider,
// renderer or mesh, drawn every frame through the renderer.
class DrawBounds : public rt::Behaviour {
public:
    enum class BoundsType { Collider = 0, Renderer = 1, Mesh = 2 };

    BoundsType boundsType = BoundsType::Renderer;  // serialized

    static void Describe(rt::Fields<DrawBounds>& f) { f.Field("boundsType", &DrawBounds::boundsType); }

    // The world-space box of the chosen kind; false when the object has none.
    bool TryGetBounds(rt::Bounds& out) const;

protected:
    void LateUpdate() override;
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::DrawBounds::BoundsType, {{"Collider", 0}, {"Renderer", 1}, {"Mesh", 2}});
