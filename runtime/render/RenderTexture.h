#pragma once
#include "runtime/render/Texture.h"

namespace rt {

enum class RenderTextureFormat { ARGB32, Default, ARGBHalf, Depth, R8 };

// A texture cameras and blits draw into. Its pixels exist between Create and Release (a draw into
// one that is not created creates it first).
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;

    int depth() const { return _depth; }
    RenderTextureFormat format() const { return _format; }
    // The size can change only while released.
    void set_width(int w);
    void set_height(int h);

    bool Create();
    void Release();
    bool IsCreated() const { return _created; }

    // The target of ReadPixels and of draws that name no target; null is the screen.
    static RenderTexture* active();
    static void set_active(RenderTexture* rt);

    // A pooled texture of that description; hand it back with ReleaseTemporary.
    static RenderTexture* GetTemporary(int width, int height, int depth = 0,
                                       RenderTextureFormat format = RenderTextureFormat::ARGB32);
    static void ReleaseTemporary(RenderTexture* rt);

    // Fills the pixels (creating them if needed).
    void Clear(const Color& c);

private:
    friend class RenderSystem;
    int _depth;
    RenderTextureFormat _format;
    bool _created = false;
    bool _temporary = false;   // owned by the pool
    bool _inUse = false;       // handed out by GetTemporary and not yet returned
    int _releasedFrame = 0;
};

}  // namespace rt
