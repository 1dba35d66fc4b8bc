#pragma once
#include <optional>

#include "runtime/core/Math.h"

namespace rt {
class Button;
}

namespace sushi {

// Where the headless player can press a button now: shown, all the way in when it slides, on
// screen and what the interface finds at its middle; none otherwise.
std::optional<rt::Vec2> AutoplayPressablePoint(const rt::Button* button);

}  // namespace sushi
