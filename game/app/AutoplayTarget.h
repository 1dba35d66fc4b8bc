#pragma once
#include <optional>

#include "runtime/core/Math.h"

namespace sushi {

// A component that knows what the headless player should press in its scene. The bot asks
// before it picks a button at random.
class AutoplayTarget {
public:
    struct Tap {
        bool hold = false;     // nothing should be pressed now (the scene is busy)
        rt::Vec2 point{0, 0};  // screen pixels, origin bottom-left
    };
    virtual ~AutoplayTarget() = default;
    // None: no opinion (the bot goes on as usual).
    virtual std::optional<Tap> NextAutoplayTap() = 0;
};

}  // namespace sushi
