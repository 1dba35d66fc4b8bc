#pragma once
#include <memory>

#include "runtime/ui/Graphic.h"
#include "runtime/ui/Sprite.h"

namespace rt {

// A sprite (or a plain colour without one) stretched over the element's rectangle. With a slice
// border the sprite is cut in nine: the corners keep their shape, the edges and the middle stretch
// (rounded buttons of any size from one picture).
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;  // serialized
    Vec4 sliceBorder{0, 0, 0, 0};  // serialized; left, bottom, right, top in sprite pixels
    float sliceScale = 1;          // serialized; canvas units per border pixel

    static void Describe(Fields<Image>& f) {
        auto base = f.template As<Graphic>();
        Graphic::Describe(base);
        f.Field("preserveAspect", &Image::preserveAspect)
            .Field("sliceBorder", &Image::sliceBorder)
            .Field("sliceScale", &Image::sliceScale);
    }

    bool sliced() const { return sprite && (sliceBorder.x > 0 || sliceBorder.y > 0 || sliceBorder.z > 0 || sliceBorder.w > 0); }

    // Sizes the element to the sprite's pixels (canvas units).
    void SetNativeSize();
    Vec2 PreferredSize() const override;
    void Populate(std::vector<UIQuad>& out) const override;

private:
    void PopulateSliced(const UIRect& r, std::vector<UIQuad>& out) const;
};

}  // namespace rt
