#pragma once
#include "runtime/core/Fields.h"

namespace rt {

// Easing of a tween's progress. Back and elastic overshoot outside 0..1 on purpose.
enum class Ease : int {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Eased progress for t in 0..1; exactly 0 at t <= 0 and 1 at t >= 1 for every easing.
float EaseValue(Ease ease, float t);

}  // namespace rt

RT_ENUM_NAMES(rt::Ease,
              {{"Linear", 0},       {"InSine", 1},       {"OutSine", 2},       {"InOutSine", 3},
               {"InQuad", 4},       {"OutQuad", 5},      {"InOutQuad", 6},     {"InCubic", 7},
               {"OutCubic", 8},     {"InOutCubic", 9},   {"InQuint", 10},      {"OutQuint", 11},
               {"InOutQuint", 12},  {"InExpo", 13},      {"OutExpo", 14},      {"InOutExpo", 15},
               {"InBack", 16},      {"OutBack", 17},     {"InOutBack", 18},    {"InElastic", 19},
               {"OutElastic", 20},  {"InOutElastic", 21}, {"InBounce", 22},    {"OutBounce", 23},
               {"InOutBounce", 24}});
