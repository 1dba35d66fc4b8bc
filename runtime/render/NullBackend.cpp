/*
 * Carries out only the clearing part of a camera pass. Render textures get real pixels, while the
 * screen is kept as a single colour that ReadScreen repeats for the size asked.
 */
#include "runtime/render/NullBackend.h"

#include <algorithm>

#include "runtime/render/RenderTexture.h"

namespace rt {

void NullBackend::RenderCamera(const CameraPass& pass) {
    bool clears = pass.clearFlags == CameraClearFlags::SolidColor || pass.clearFlags == CameraClearFlags::Skybox;
    if (!clears) return;
    Color32 c = Color32::From(pass.background);
    if (!pass.target) {
        // The last clear wins for the whole screen; pixelRect is not used here.
        _screenClear = c;
        return;
    }
    RenderTexture& t = *pass.target;
    if (!t.IsCreated()) t.Create();
    // Clamping keeps the fill inside the texture: x -10 with width 50 on a target 100 wide clears
    // columns 0 to 39.
    int x0 = std::clamp(static_cast<int>(pass.pixelRect.x), 0, t.width());
    int y0 = std::clamp(static_cast<int>(pass.pixelRect.y), 0, t.height());
    int x1 = std::clamp(static_cast<int>(pass.pixelRect.x + pass.pixelRect.z), 0, t.width());
    int y1 = std::clamp(static_cast<int>(pass.pixelRect.y + pass.pixelRect.w), 0, t.height());
    auto& px = t.mutablePixels();
    for (int y = y0; y < y1; ++y)
        std::fill(px.begin() + static_cast<ptrdiff_t>(y) * t.width() + x0, px.begin() + static_cast<ptrdiff_t>(y) * t.width() + x1, c);
    t.MarkChanged();
}

std::vector<Color32> NullBackend::ReadScreen(int w, int h) {
    return std::vector<Color32>(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)), _screenClear);
}

}  // namespace rt
