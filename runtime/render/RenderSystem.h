#pragma once
#include <memory>
#include <vector>

#include "runtime/core/Engine.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/RenderBackend.h"

namespace rt {

class Camera;
class Renderer;
class RenderTexture;

enum class BackendKind { Null, OffscreenGL };

// Per-engine rendering state: the back end, the screen size, the pool of temporary render
// textures, visibility, and the frame's draw (cameras in depth order, then the interface).
class RenderSystem : public EngineService {
public:
    RenderSystem();
    ~RenderSystem() override;

    static RenderSystem& Get() { return Engine::Current().Service<RenderSystem>(); }

    // What a new engine starts with. OffscreenGL falls back to Null (with a warning) when no GL
    // context can be made. Reset between tests.
    static void SetDefaultBackend(BackendKind kind);
    static BackendKind DefaultBackend();
    static void SetDefaultScreenSize(int width, int height);

    RenderBackend& backend() { return *_backend; }
    void SetBackend(std::unique_ptr<RenderBackend> b);

    int screenWidth() const { return _screenW; }
    int screenHeight() const { return _screenH; }
    void SetScreenSize(int w, int h);

    Color ambientLight{0.35f, 0.35f, 0.40f, 1.0f};

    // The frame's draw (the engine's render phase calls it).
    void RenderFrame();
    void RenderCamera(Camera& cam);
    std::vector<Color32> ReadScreen();

    // A draw for this frame's passes only, beside the renderers' (Graphics::DrawMesh).
    void QueueDraw(const Mesh* mesh, const Mat4& model, const Material* material, int layer);
    size_t queuedDrawCount() const { return _queued.size(); }

    RenderTexture* GetTemporary(int w, int h, int depth, int format);
    void ReleaseTemporary(RenderTexture* rt);
    // Frees pooled textures not asked for in a while.
    void TrimPool();
    size_t pooledCount() const { return _pool.size(); }

    int frame() const { return _frame; }

    // A headless run that only wants some pictures draws only the frames asked for; visibility
    // is still worked out every frame, so the game plays the same.
    void set_drawOnlyWhenAsked(bool on) { _drawOnlyWhenAsked = on; }
    void DrawNextFrame() { _drawAsked = true; }

private:
    bool _drawOnlyWhenAsked = false;
    bool _drawAsked = false;
    void UpdateVisibility(const std::vector<Camera*>& cams);
    CameraPass BuildPass(Camera& cam, const std::vector<Renderer*>& renderers);
    void FitShadow(CameraPass& pass, Camera& cam, const std::vector<Renderer*>& renderers);

    struct QueuedDraw {
        Ref<Mesh> mesh;
        Ref<Material> material;
        Mat4 model{1.0f};
        int layer = 0;
    };

    std::unique_ptr<RenderBackend> _backend;
    std::vector<QueuedDraw> _queued;
    int _screenW = 1280, _screenH = 720;
    std::vector<std::unique_ptr<RenderTexture>> _pool;
    std::vector<Ref<Renderer>> _visible;
    uint64_t _visibilityPass = 0;
    int _frame = 0;
};

}  // namespace rt
