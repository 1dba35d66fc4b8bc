/*
 * Answers picture requests with a ready image file and loads such files as textures. A request is
 * parked in one shared state slot, and a per-frame engine hook later empties the slot and calls
 * back with the path, or with null if pictures are set to be cancelled. The slot holds one request
 * at a time, and being full is what counts as busy.
 */
#include "game/kitchen/base/NativeCamera.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "game/util/TextureUtils.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/platform/FrontCamera.h"
#include "runtime/render/ImageConversion.h"

namespace sushi {

namespace {
struct Pending {
    NativeCamera::PictureCallback callback;
    std::optional<std::string> path;
};
struct State {
    std::optional<Pending> pending;
    NativeCamera::Permission permission = NativeCamera::Permission::Granted;
    bool cancel = false;
    bool hooked = false;  // the delivery hook is on the current engine
};
State& S() {
    static State s;
    return s;
}
// Replacing the whole state also clears the hooked flag, so the next request registers the
// delivery hook again.
const bool kReset = rt::Application::AddResetHook([] { S() = State{}; });
}  // namespace

bool NativeCamera::DeviceHasCamera() { return rt::FrontCamera::HasCamera(); }

bool NativeCamera::IsCameraBusy() { return S().pending.has_value(); }

void NativeCamera::SetPermission(Permission permission) { S().permission = permission; }

void NativeCamera::SetCancelPictures(bool cancel) { S().cancel = cancel; }

NativeCamera::Permission NativeCamera::TakePicture(PictureCallback callback, int maxSize, bool saveAsJPEG,
                                                   PreferredCamera camera) {
    (void)maxSize, (void)saveAsJPEG, (void)camera;  // the stand-in's picture is a file as it is
    auto& s = S();
    if (!DeviceHasCamera() || s.permission == Permission::Denied) return Permission::Denied;
    // The new callback is dropped here and will not be called.
    if (s.pending) return s.permission;  // busy: the running request answers
    Pending p{std::move(callback), std::nullopt};
    // The outcome is fixed at request time; changing the cancel setting afterwards does not alter
    // a pending request.
    if (!s.cancel) p.path = rt::FrontCamera::PictureFile();
    s.pending = std::move(p);
    if (!s.hooked) {
        s.hooked = true;
        rt::Engine::Current().AddHook(rt::Phase::PreUpdate, [] { DeliverPending(); });
    }
    return s.permission;
}

void NativeCamera::DeliverPending() {
    auto& s = S();
    if (!s.pending) return;
    // The slot is emptied before the callback runs, so the callback may itself ask for another
    // picture without finding the camera busy.
    Pending p = std::move(*s.pending);
    s.pending.reset();
    if (!p.callback) return;
    // The path lives in the local request, so the pointer is valid only during the call; a
    // callback that needs it longer must copy the string.
    if (p.path)
        p.callback(&*p.path);
    else
        p.callback(nullptr);
}

std::unique_ptr<rt::Texture2D> NativeCamera::LoadImageAtPath(const std::string& path, int maxSize, bool markNonReadable,
                                                             bool generateMipmaps, bool linearColorSpace) {
    (void)generateMipmaps, (void)linearColorSpace;
    auto bytes = rt::ReadFile(path, kMaxImageBytes);
    if (!bytes) {
        rt::Log::Warning("NativeCamera: cannot read the picture {0}", path);
        return nullptr;
    }
    // The 2 by 2 size is a placeholder; the real size is read after decoding.
    auto image = std::make_unique<rt::Texture2D>(2, 2);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
    if (!rt::ImageConversion::LoadImage(*image, std::span<const uint8_t>(data, bytes->size()), false)) return nullptr;
    const int w = image->width(), h = image->height();
    const int longer = std::max(w, h);
    // Images are only ever shrunk, and a maxSize of 0 or less turns scaling off. For 4000 by 3000
    // and maxSize 1024, k is 0.256 and the result 1024 by 768. The floor of 1 keeps a very thin
    // picture from rounding to a zero side.
    if (maxSize > 0 && longer > maxSize) {
        const float k = static_cast<float>(maxSize) / static_cast<float>(longer);
        const int dw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * k)));
        const int dh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * k)));
        auto scaled = TextureUtils::GetResized(image.get(), dw, dh);
        if (!scaled) return nullptr;
        image = std::move(scaled);
    }
    // Comes last, so that the resize works on an image that is still readable.
    if (markNonReadable) image->Apply(false, true);
    return image;
}

}  // namespace sushi
