// The browser's frame loop: one step per animation frame the page gives us. Returning to the
// browser between frames is what lets it draw, play sound and deliver input and fetches.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>

#include "runtime/core/Application.h"
#include "runtime/core/Log.h"
#include "runtime/core/Player.h"

namespace rt {
namespace {
struct LoopState {
    Player* player;
    std::chrono::steady_clock::time_point last;
    int64_t frames = 0;
    double stepSeconds = 0;  // time spent in the game's own frames, for the page's figures
};
// A tab in the background gets no frames; coming back must not be one enormous step.
constexpr double kMaxStep = 0.1;
}  // namespace

int Player::Loop() {
    static LoopState state;
    state = {this, std::chrono::steady_clock::now(), 0, 0};
    // The page asks for lockstep (?lockstep): the canvas still shows every frame.
    if (MAIN_THREAD_EM_ASM_INT({ return Module.lockstep ? 1 : 0; })) Application::set_lockstep(true);
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto& s = *static_cast<LoopState*>(arg);
            auto now = std::chrono::steady_clock::now();
            double dt = std::chrono::duration<double>(now - s.last).count();
            s.last = now;
            // Lockstep pages (tests, reproducible runs) advance exactly 1/60 s a frame and wait
            // for downloads between frames: the same frames as a headless desktop run.
            if (Application::isLockstep()) {
                if (LockstepBusy()) return;
                dt = 1.0 / 60.0;
            }
            const double before = emscripten_get_now();
            const bool more = s.player->Step(std::clamp(dt, 0.0, kMaxStep));
            s.stepSeconds += (emscripten_get_now() - before) / 1000.0;
            EM_ASM({ Module.frameCount = $0; Module.stepSeconds = $1; }, double(++s.frames), s.stepSeconds);
            if (more) return;
            emscripten_cancel_main_loop();
            const int code = s.player->End();
            Log::Info("Player: the game ended with code {}", code);
            MAIN_THREAD_EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, code);
        },
        &state, 0, 1);
    return 0;  // not reached: the browser owns the loop from here
}

}  // namespace rt
