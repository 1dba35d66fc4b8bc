#pragma once
#include "game/paint/PaintBrush.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Camera.h"

namespace rt {
class Collider;
class Renderer;
}

namespace sushi {

class DynamicCanvas;
class NigiriDecoBrush;

// Sears the slice under the burner's flame: every paint interval while the flame burns, a
// short ray from the flame down to its target stamps the brush into the canvas it hits.
class NigiriPainter : public rt::Behaviour {
public:
    PaintBrush brush;                  // serialized
    float paintInterval = 0.5f;        // serialized, seconds
    bool isRandomizingRotation = false;  // serialized
    rt::Ref<rt::Camera> targetCamera;  // serialized
    rt::Ref<rt::AudioSource> paintSE;  // serialized

    static void Describe(rt::Fields<NigiriPainter>& f) {
        f.Field("brush", &NigiriPainter::brush)
            .Field("paintInterval", &NigiriPainter::paintInterval)
            .Field("isRandomizingRotation", &NigiriPainter::isRandomizingRotation)
            .Field("targetCamera", &NigiriPainter::targetCamera)
            .Field("paintSE", &NigiriPainter::paintSE);
    }

    static constexpr int DesignedTargetTextureWidth = 512;
    static constexpr float kPaintRayLength = 2.5f;

    NigiriDecoBrush* DecoBrush() const { return _decoBrush.get(); }
    void SetDecoBrush(NigiriDecoBrush* decoBrush) { _decoBrush = decoBrush; }

    // The brush scale's factor for what was hit: textures smaller than the designed width get
    // a larger stamp, so a mark covers the same part of any slice.
    float ScaleMultiplier(const rt::Renderer* renderer);
    // The enabled canvas a hit collider stands for, or null.
    static DynamicCanvas* CanvasOf(const rt::Collider& collider);
    // One attempt to sear from the flame; true when a stamp landed.
    bool TryPaint();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    rt::Ref<NigiriDecoBrush> _decoBrush;
    float _elapsedTime = 0;
    float _initialBrushScale = 0;
    float _variantScale = -1;
};

}  // namespace sushi
