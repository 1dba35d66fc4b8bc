#pragma once
#include <memory>

#include "runtime/ui/Graphic.h"
#include "runtime/ui/Sprite.h"

namespace rt {

// A sprite (or a plain colour without one) stretched over the element's rectangle.
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;  // serialized

    static void Describe(Fields<Image>& f) {
        auto base = f.template As<Graphic>();
        Graphic::Describe(base);
        f.Field("preserveAspect", &Image::preserveAspect);
    }

    // Sizes the element to the sprite's pixels (canvas units).
    void SetNativeSize();
    Vec2 PreferredSize() const override;
    void Populate(std::vector<UIQuad>& out) const override;
};

}  // namespace rt
