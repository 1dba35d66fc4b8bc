#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"

namespace rt {

// Clips the drawing and the hit tests of its descendants to its rectangle (scroll views).
class RectMask2D final : public Behaviour {
public:
    static void Describe(Fields<RectMask2D>&) {}
};

}  // namespace rt
