#pragma once
#include "runtime/core/Behaviour.h"

namespace sushi {

// Development aid: slows the game down to a quarter of its speed and back.
class SlowmoToggler : public rt::Behaviour {
public:
    static constexpr float SLOW_TIME_SCALE = 0.25f;
    void Slowmo(bool enabled);
};

}  // namespace sushi
