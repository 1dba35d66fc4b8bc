#pragma once
#include "runtime/core/Behaviour.h"

namespace sushi {

// Keeps this object a fixed distance behind a target, plus an offset (a following camera).
class OffsetPosition : public rt::Behaviour {
public:
    rt::Vec3 extraOffset{0, 0, 0};  // serialized
    float distance = 0;             // serialized

    static void Describe(rt::Fields<OffsetPosition>& f) {
        f.Field("extraOffset", &OffsetPosition::extraOffset).Field("distance", &OffsetPosition::distance);
    }

    void UpdateTargetPosition(const rt::Vec3& target);
};

}  // namespace sushi
