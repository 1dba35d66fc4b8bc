#pragma once
#include <optional>

#include "runtime/core/Math.h"

namespace rt {
class Button;
}

namespace sushi {

// Where the headless player's finger would press a button now: shown, in the screen, all the way
// in when it slides in and out, and what the interface finds at its middle. None otherwise.
std::optional<rt::Vec2> PressablePoint(const rt::Button* button);

}  // namespace sushi
