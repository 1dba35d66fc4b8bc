#pragma once
#include "runtime/render/RenderBackend.h"

namespace rt {

// Draws no meshes, but clears targets as cameras ask, so sizes, formats and clear colours of
// render textures and of the screen follow the same rules as with a GPU.
class NullBackend final : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    bool draws() const override { return false; }
    void BeginFrame(int, int) override {}
    void RenderCamera(const CameraPass& pass) override;
    void DrawUI(const UIDrawList&, int, int) override {}
    std::vector<Color32> ReadScreen(int screenWidth, int screenHeight) override;

private:
    Color32 _screenClear{0, 0, 0, 255};
};

}  // namespace rt
