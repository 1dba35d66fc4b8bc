#include "game/util/RenderTextureExtensions.h"

#include "runtime/core/Log.h"

namespace sushi {

std::unique_ptr<rt::Texture2D> RenderTextureExtensions::ConvertToTexture(rt::RenderTexture* rt,
                                                                         std::optional<rt::RectInt> rect) {
    if (!rt || rt->width() <= 0 || rt->height() <= 0) return nullptr;
    rt::RectInt r = rect.value_or(rt::RectInt{0, 0, rt->width(), rt->height()});
    // A request that does not fit is read across the whole side instead; a negative origin or an
    // empty side does not fit either. Widths are compared in 64 bits so x + width cannot overflow.
    if (r.x < 0 || r.width <= 0 || static_cast<long long>(r.x) + r.width > rt->width()) {
        rt::Log::Debug("rt.width={}, read request=({}, {}, {}, {})", rt->width(), r.x, r.y, r.width, r.height);
        r.x = 0, r.width = rt->width();
    }
    if (r.y < 0 || r.height <= 0 || static_cast<long long>(r.y) + r.height > rt->height()) {
        rt::Log::Debug("Assertion: rt.height={}, read request=({}, {}, {}, {})", rt->height(), r.x, r.y, r.width,
                       r.height);
        r.y = 0, r.height = rt->height();
    }
    rt::RenderTexture* previous = rt::RenderTexture::active();
    rt::RenderTexture::set_active(rt);
    auto tex = std::make_unique<rt::Texture2D>(r.width, r.height, rt::TextureFormat::ARGB32);
    tex->ReadPixels(r, 0, 0);
    tex->Apply();
    rt::RenderTexture::set_active(previous);
    return tex;
}

}  // namespace sushi
