#pragma once

namespace rt {

// Whether the screen may dim and sleep while the game runs. The window applies it (SDL's
// screen-saver switch); without a window it is only remembered.
class ScreenSleep {
public:
    static constexpr int NEVER_SLEEP = -1;
    static constexpr int SYSTEM_SETTING = -2;

    // Seconds before the screen sleeps, or one of the two values above.
    static int timeout();
    static void set_timeout(int value);
    static bool neverSleep() { return timeout() == NEVER_SLEEP; }
};

}  // namespace rt
