#pragma once
#include <map>
#include <memory>
#include <string>

#include "runtime/render/RenderBackend.h"

struct SDL_Window;

namespace rt {

struct GLFunctions;

// OpenGL 3.3 core through SDL2: in a window, or in a hidden window of SDL's offscreen video
// driver (EGL, Mesa's software renderer) with no display at all. Cameras draw into an
// off-screen frame the size of the screen; Present copies it to the window. CPU pixels are the
// truth: a texture is uploaded when its content version moved, and a render texture a camera
// drew into is read back.
class GLBackend final : public RenderBackend {
public:
    ~GLBackend() override;

    // Null (with a warning) when no context can be made.
    static std::unique_ptr<GLBackend> CreateOffscreen(int width, int height);
    // Takes a window made with SDL_WINDOW_OPENGL; the backend owns its context, not the window.
    static std::unique_ptr<GLBackend> CreateForWindow(SDL_Window* window);
    // Starts SDL's video and asks for a 3.3 core context for the next window. False, with a
    // warning, when video cannot start.
    static bool PrepareVideo();

    const char* name() const override { return "gl"; }
    bool draws() const override { return true; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void RenderCamera(const CameraPass& pass) override;
    void DrawUI(const UIDrawList& list, int screenWidth, int screenHeight) override;
    std::vector<Color32> ReadScreen(int screenWidth, int screenHeight) override;
    void Present() override;
    void Finish() override;
    void ForgetTexture(int instanceId) override;

    std::string rendererName() const;

private:
    struct Impl;
    GLBackend();
    bool Init(SDL_Window* window, bool ownsWindow);
    std::unique_ptr<Impl> _impl;
};

}  // namespace rt
