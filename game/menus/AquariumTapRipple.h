#pragma once
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Camera.h"

namespace sushi {

// A ring that spreads and fades where a finger lets go in the tank, on a fish or in open water,
// so every tap answers. Driven by game time only.
class AquariumTapRipple : public rt::Behaviour {
public:
    rt::Ref<rt::GameObject> ripplePrefab;  // serialized: a ring facing -z, fading through its material's alpha
    float lifetime = 0.6f;                 // serialized, seconds
    float startScale = 0.3f;               // serialized
    float endScale = 2.2f;                 // serialized
    float openWaterDistance = 19;          // serialized: where a tap that hits nothing shows

    static void Describe(rt::Fields<AquariumTapRipple>& f) {
        f.Field("ripplePrefab", &AquariumTapRipple::ripplePrefab)
            .Field("lifetime", &AquariumTapRipple::lifetime)
            .Field("startScale", &AquariumTapRipple::startScale)
            .Field("endScale", &AquariumTapRipple::endScale)
            .Field("openWaterDistance", &AquariumTapRipple::openWaterDistance);
    }

    // A ripple where the ray through `screenPoint` meets something within `reach`, else at the
    // open-water distance; it faces the camera. Returns the ripple (null without a template).
    rt::GameObject* ShowAt(const rt::Camera& camera, rt::Vec2 screenPoint, float reach, int layerMask);
    int ActiveCount() const { return static_cast<int>(_ripples.size()); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Ripple {
        rt::Ref<rt::GameObject> go;
        float age = 0;
    };
    std::vector<Ripple> _ripples;
};

}  // namespace sushi
