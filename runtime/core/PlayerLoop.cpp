// The desktop's frame loop: exactly 1/60 s a frame headless, the steady clock's pace in a window.
#include <chrono>
#include <thread>

#include "runtime/core/Application.h"
#include "runtime/core/Player.h"

namespace rt {

int Player::Loop() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (true) {
        double dt = 1.0 / 60.0;
        if (_window) {
            int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
            auto frameTime = std::chrono::duration<double>(1.0 / fps);
            std::this_thread::sleep_until(last + std::chrono::duration_cast<clock::duration>(frameTime));
            auto now = clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        if (!Step(dt)) break;
    }
    return End();
}

}  // namespace rt
