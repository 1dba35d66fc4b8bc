#pragma once
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Camera.h"

namespace sushi {

// The burner's flame: while a finger is held outside the interface (and no slice is being
// dragged) a flame follows it, bowing towards the camera in the middle of the screen, and
// points down at the slice it sears.
class NigiriDecoBrush : public rt::Behaviour {
public:
    rt::Ref<rt::GameObject> brushPrefab;     // serialized: set from the selected decoration
    rt::Ref<rt::Camera> targetCamera;        // serialized
    rt::Ref<rt::Transform> brushParent;      // serialized
    rt::Ref<rt::Transform> directionTarget;  // serialized: the flame points towards it
    rt::Ref<rt::AudioSource> emissionSE;     // serialized

    static void Describe(rt::Fields<NigiriDecoBrush>& f) {
        f.Field("brushPrefab", &NigiriDecoBrush::brushPrefab)
            .Field("targetCamera", &NigiriDecoBrush::targetCamera)
            .Field("brushParent", &NigiriDecoBrush::brushParent)
            .Field("directionTarget", &NigiriDecoBrush::directionTarget)
            .Field("emissionSE", &NigiriDecoBrush::emissionSE);
    }

    static constexpr float kTargetDrop = 2;

    bool IsEmitting() const { return _isEmitting; }
    // The flame's transform, or null before the first touch.
    rt::Transform* BrushTransform() const;
    // Where the flame points: below it over the target, or the origin without either.
    rt::Vec3 PaintTargetPoint() const;
    // A new flame template; the flame made from the old one goes.
    void SetBrushPrefab(rt::GameObject* prefab);

protected:
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    rt::Camera* Camera() const;
    // Where the flame is made and whose depth it keeps: the kitchen's origin (the brush parent's).
    rt::Vec3 Origin() const;
    void StartEmission();
    void StopEmission();
    void PlaceFlame();

    rt::Ref<rt::GameObject> _particleObject;
    bool _isEmitting = false;
    rt::Vec3 _screenPoint{0, 0, 0};
};

}  // namespace sushi
