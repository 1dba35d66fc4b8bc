#pragma once
#include "runtime/core/Behaviour.h"

namespace rt {

// Clips the drawing and the hit tests of its descendants to its rectangle (scroll views).
class RectMask2D final : public Behaviour {};

}  // namespace rt
