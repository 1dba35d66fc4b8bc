/*
 * Turns an image's rectangle and sprite into quads. Populate chooses between nine quads for a
 * sliced sprite, one quad fitted to the sprite's proportions, and one quad over the full
 * rectangle. Slicing is asked first, so preserveAspect has no effect on a sliced image.
 */
#include "runtime/ui/Image.h"

#include <algorithm>

#include "runtime/core/GameObject.h"
#include "runtime/ui/RectTransform.h"

namespace rt {

Vec2 Image::PreferredSize() const { return sprite ? sprite->rect().size() : Vec2(0, 0); }

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = rectTransform()) {
        // With both anchors equal the parent's size adds nothing, so the size delta below is the
        // whole size.
        rt->set_anchorMax(rt->anchorMin());
        rt->set_sizeDelta(sprite->rect().size());
    }
}

// Nine quads: the border is drawn at sliceScale, shrunk as a whole (corners stay round) where
// the rectangle is smaller than two borders.
void Image::PopulateSliced(const UIRect& r, std::vector<UIQuad>& out) const {
    const Image& image = *this;
    const Sprite& sp = *image.sprite;
    const UIRect px = sp.rect();
    const Vec4 b{std::clamp(image.sliceBorder.x, 0.0f, px.width), std::clamp(image.sliceBorder.y, 0.0f, px.height),
                 std::clamp(image.sliceBorder.z, 0.0f, px.width), std::clamp(image.sliceBorder.w, 0.0f, px.height)};
    float k = std::max(0.0f, image.sliceScale);
    // One factor serves both axes, which keeps the corners in proportion. Borders of 20 and 20 at
    // scale 1 in a width of 30 give k = 0.75: each side is drawn 15 wide and the middle column
    // vanishes.
    if (b.x + b.z > 0) k = std::min(k, r.width / (b.x + b.z));
    if (b.y + b.w > 0) k = std::min(k, r.height / (b.y + b.w));
    const float xs[4] = {r.xMin(), r.xMin() + b.x * k, r.xMax() - b.z * k, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b.y * k, r.yMax() - b.w * k, r.yMax()};
    const Vec4 uv = sp.uv();
    const float tw = sp.texture() ? static_cast<float>(sp.texture()->width()) : px.width;
    const float th = sp.texture() ? static_cast<float>(sp.texture()->height()) : px.height;
    // Texture coordinates use the unshrunk border, since k changes only the drawn size.
    const float us[4] = {uv.x, uv.x + b.x / tw, uv.z - b.z / tw, uv.z};
    const float vs[4] = {uv.y, uv.y + b.y / th, uv.w - b.w / th, uv.w};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            UIQuad q = image.MakeQuad(UIRect{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                                      Vec4(us[i], vs[j], us[i + 1], vs[j + 1]), image.drawColor());
            q.texture = sp.texture().get();
            out.push_back(q);
        }
}

void Image::Populate(std::vector<UIQuad>& out) const {
    auto* rt = rectTransform();
    if (!rt) return;
    UIRect r = rt->rect();
    if (sliced()) {
        PopulateSliced(r, out);
        return;
    }
    if (preserveAspect && sprite && sprite->rect().height > 0 && r.height > 0) {
        float want = sprite->rect().width / sprite->rect().height;
        if (r.width / r.height > want) {
            float w = r.height * want;
            // The spare width is shared out by the pivot. A 200x100 sprite in a 300x100 rectangle
            // gets w = 200, and a pivot of 0.5 moves it right by 50.
            r.x += (r.width - w) * rt->pivot().x;
            r.width = w;
        } else {
            float h = r.width / want;
            r.y += (r.height - h) * rt->pivot().y;
            r.height = h;
        }
    }
    UIQuad q = MakeQuad(r, sprite ? sprite->uv() : Vec4(0, 0, 1, 1), drawColor());
    q.texture = sprite ? sprite->texture().get() : nullptr;
    out.push_back(q);
}

RT_REGISTER_COMPONENT(Image);

}  // namespace rt
