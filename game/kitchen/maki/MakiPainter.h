#pragma once
#include "game/paint/PaintBrush.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Camera.h"

namespace sushi {

// Paints a sauce onto the kept slices while the finger is held: only slices whose canvas was
// switched on after they came to rest take paint.
class MakiPainter : public rt::Behaviour {
public:
    static constexpr float kMaxRayDistance = 30.0f;

    PaintBrush brush;                    // serialized
    bool isRandomizingRotation = false;  // serialized
    rt::Ref<rt::Camera> targetCamera;    // serialized; the main camera when not set

    static void Describe(rt::Fields<MakiPainter>& f) {
        f.Field("brush", &MakiPainter::brush)
            .Field("isRandomizingRotation", &MakiPainter::isRandomizingRotation)
            .Field("targetCamera", &MakiPainter::targetCamera);
    }

    // One stamp where a ray through the screen point meets a switched-on canvas.
    bool PaintAt(const rt::Vec2& screenPoint);

protected:
    void Update() override;
};

}  // namespace sushi
