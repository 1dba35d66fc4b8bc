/*
 * Controls the size, pixel lifetime and active target of textures that are drawn into. Create
 * allocates the pixels and locks the size, Release drops them and unlocks it, and Clear creates
 * first when needed. The static pool calls check their arguments and pass on to the current
 * engine's RenderSystem.
 */
#include "runtime/render/RenderTexture.h"

#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/render/RenderSystem.h"

namespace rt {
namespace {
constexpr int kMaxSide = 16384;
Ref<RenderTexture> g_active;
const bool g_reset = Application::AddResetHook([] { g_active.reset(); });
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : _depth(depth), _format(format) {
    set_name("RenderTexture");
    // Zero is accepted here, but Create refuses it until both sides are set above 0.
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        Log::Warning("RenderTexture: size {}x{} is out of range; made empty", width, height);
        width = height = 0;
    }
    _width = width, _height = height;
}

RenderTexture::~RenderTexture() {
    // Leaves active() at null, which means the screen.
    if (g_active.get() == this) g_active.reset();
}

void RenderTexture::set_width(int w) {
    if (_created) {
        Log::Error("RenderTexture {}: the size of a created texture cannot change", name());
        return;
    }
    // A value out of range is ignored without a message and the old width stays.
    if (w >= 0 && w <= kMaxSide) _width = w;
}

void RenderTexture::set_height(int h) {
    if (_created) {
        Log::Error("RenderTexture {}: the size of a created texture cannot change", name());
        return;
    }
    if (h >= 0 && h <= kMaxSide) _height = h;
}

bool RenderTexture::Create() {
    if (_created) return true;
    if (_width <= 0 || _height <= 0) {
        Log::Error("RenderTexture {}: cannot create a {}x{} texture", name(), _width, _height);
        return false;
    }
    int w = _width, h = _height;
    Allocate(w, h);
    _created = true;
    return true;
}

void RenderTexture::Release() {
    if (!_created) return;
    _created = false;
    _pixels.clear();
    // clear() alone keeps the capacity, so this asks for the memory back.
    _pixels.shrink_to_fit();
    MarkChanged();
}

void RenderTexture::Clear(const Color& c) {
    if (!Create()) return;
    std::fill(_pixels.begin(), _pixels.end(), Color32::From(c));
    MarkChanged();
}

RenderTexture* RenderTexture::active() { return g_active.get(); }
void RenderTexture::set_active(RenderTexture* rt) { g_active = rt; }

RenderTexture* RenderTexture::GetTemporary(int w, int h, int depth, RenderTextureFormat format) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        Log::Error("RenderTexture.GetTemporary: size {}x{} is out of range", w, h);
        return nullptr;
    }
    return RenderSystem::Get().GetTemporary(w, h, depth, static_cast<int>(format));
}

void RenderTexture::ReleaseTemporary(RenderTexture* rt) {
    // Without a current engine there is no RenderSystem to ask, so the call does nothing.
    if (rt && Engine::HasCurrent()) RenderSystem::Get().ReleaseTemporary(rt);
}

}  // namespace rt
