/*
 * Copies the render system's screen pixels into a temporary texture, encodes that as PNG and
 * writes it to the given path, giving up at the first step that fails.
 */
#include "runtime/render/ScreenCapture.h"

#include "runtime/core/Log.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Texture2D.h"

namespace rt {

bool ScreenCapture::CaptureScreenshot(const std::filesystem::path& path) {
    if (!Engine::HasCurrent()) {
        Log::Error("Screenshot: no engine is running");
        return false;
    }
    auto& rs = RenderSystem::Get();
    if (!rs.backend().draws()) Log::Warning("Screenshot: the {} back end draws no picture", rs.backend().name());
    Texture2D shot(rs.screenWidth(), rs.screenHeight());
    auto px = rs.ReadScreen();
    // A failed read shows as a wrong pixel count. A screen side beyond Texture2D's limit ends here
    // too, because the texture was then made empty.
    if (px.size() != shot.pixels().size()) {
        Log::Error("Screenshot: the screen could not be read");
        return false;
    }
    shot.mutablePixels() = std::move(px);
    auto png = ImageConversion::EncodeToPNG(shot);
    if (png.empty()) return false;
    // The PNG is complete in memory before the path is touched, so a failed encode leaves an
    // existing file as it was.
    if (!WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
        Log::Error("Screenshot: could not write {}", path.string());
        return false;
    }
    Log::Info("Screenshot: wrote {} ({}x{})", path.string(), rs.screenWidth(), rs.screenHeight());
    return true;
}

}  // namespace rt
