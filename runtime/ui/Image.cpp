/*
 * Emits one quad per image, textured by the sprite or left without a texture, and reports the
 * sprite's size as the preferred size.
 */
#include "runtime/ui/Image.h"

#include "runtime/core/GameObject.h"
#include "runtime/ui/RectTransform.h"

namespace rt {

Vec2 Image::PreferredSize() const { return sprite ? sprite->rect().size() : Vec2(0, 0); }

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = rectTransform()) {
        // With the anchors at one point the parent adds nothing, so the size delta is the whole
        // size.
        rt->set_anchorMax(rt->anchorMin());
        rt->set_sizeDelta(sprite->rect().size());
    }
}

void Image::Populate(std::vector<UIQuad>& out) const {
    auto* rt = rectTransform();
    if (!rt) return;
    UIRect r = rt->rect();
    if (preserveAspect && sprite && sprite->rect().height > 0 && r.height > 0) {
        float want = sprite->rect().width / sprite->rect().height;
        // A 200x100 sprite wants 2; in a 300x100 rectangle the width drops to 200 and pivot 0.5
        // moves x by 50.
        if (r.width / r.height > want) {
            float w = r.height * want;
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
