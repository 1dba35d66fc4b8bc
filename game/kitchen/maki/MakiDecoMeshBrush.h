#pragma once
#include "game/kitchen/maki/MakiDecoBrushBase.h"
#include "runtime/core/Math.h"

namespace sushi {

// Places small decoration objects onto the slices where the finger touches them: each stands on
// the surface it was placed on, turned about it at random, tinted when the decoration asks to.
class MakiDecoMeshBrush : public MakiDecoBrushBase {
public:
    bool UseBrashColor = false;       // serialized
    rt::Color BrashColor{1, 1, 1, 1};  // serialized
    bool isScaleRandomized = false;   // serialized
    bool isAlphaRandomized = false;   // serialized

    static void Describe(rt::Fields<MakiDecoMeshBrush>& f) {
        DescribeBase(f);
        f.Field("UseBrashColor", &MakiDecoMeshBrush::UseBrashColor)
            .Field("BrashColor", &MakiDecoMeshBrush::BrashColor)
            .Field("isScaleRandomized", &MakiDecoMeshBrush::isScaleRandomized)
            .Field("isAlphaRandomized", &MakiDecoMeshBrush::isAlphaRandomized);
    }

    static constexpr float kSoundInterval = 0.5f;

    // The template's rotation with its y part replaced by `y` (a unit rotation again), then
    // turned so that the template's up lies along `normal`.
    static rt::Quat PlacedRotation(const rt::Quat& own, float y, const rt::Vec3& normal);

    // Places one object at the hit; null when there is nothing to place.
    rt::GameObject* Place(const rt::RaycastHit& hit);

protected:
    void OnTouchHit(const rt::RaycastHit& hit) override { Place(hit); }
};

}  // namespace sushi
