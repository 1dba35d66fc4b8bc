#pragma once
#include <string>

#include "runtime/anim/Animator.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"

namespace sushi {

// The aquarium's opening move: while the main animator plays its opening state, the camera
// holder rises through the tank from `fromY` to `toY` (eased), so the player sees the depths
// before the tank comes to rest at the top. Once the animator is switched off the holder stays
// where the player drags it.
class AquariumOpeningScroll : public rt::Behaviour {
public:
    rt::Ref<rt::Animator> animator;    // serialized; the one on this object when left empty
    std::string state = "Opening";     // serialized
    float fromY = -18;                 // serialized
    float toY = 0;                     // serialized

    static void Describe(rt::Fields<AquariumOpeningScroll>& f) {
        f.Field("animator", &AquariumOpeningScroll::animator)
            .Field("state", &AquariumOpeningScroll::state)
            .Field("fromY", &AquariumOpeningScroll::fromY)
            .Field("toY", &AquariumOpeningScroll::toY);
    }

    // The height at normalized time t of the opening state.
    static float HeightAt(float t, float fromY, float toY);

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace sushi
