#include "runtime/core/Player.h"

#include <chrono>
#include <thread>

#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/scene/SceneManager.h"

namespace rt {
namespace {
WindowDriverFactory& Factory() {
    static WindowDriverFactory f;
    return f;
}
}  // namespace

void SetWindowDriverFactory(WindowDriverFactory f) { Factory() = std::move(f); }
bool HasWindowDriver() { return static_cast<bool>(Factory()); }

Player::Player(PlayerOptions options) : _options(std::move(options)) {}
Player::~Player() {
    if (_engine) _engine->Shutdown();
}

Engine& Player::engine() { return *_engine; }

int Player::Run() {
    Random::InitState(_options.seed);
    Application::set_headless(_options.headless);
    // Known before the engine's modules start (the audio device decides its clock then).
    Application::set_lockstep(_options.headless || _options.lockstep);
    _engine = std::make_unique<Engine>();

    std::unique_ptr<WindowDriver> window;
    if (!_options.headless) {
        if (Factory()) window = Factory()();
        if (!window || !window->Open(_options.width, _options.height, _options.title)) {
            Log::Warning("Player: no window could be opened; running headless");
            window.reset();
            Application::set_headless(true);
        }
    }

    // Headless, nothing waits on a display: the frame loop waits for the download thread instead,
    // so a seeded run is the same game on any machine.
    Application::set_lockstep(Application::isHeadless() || _options.lockstep);
    Application::RunBeforeSceneLoad();
    if (!_engine->Scenes().LoadNow(0, LoadSceneMode::Initial)) {
        Log::Error("Player: the first scene could not be loaded");
        return 1;
    }

    const int64_t limit = _options.frames >= 0 ? _options.frames : (window ? INT64_MAX : 600);
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    for (int64_t f = 0; f < limit && !Application::quitRequested(); ++f) {
        double dt = 1.0 / 60.0;
        if (window) {
            if (!window->PumpEvents()) {
                Application::RequestClose();
                if (Application::quitRequested()) break;
            }
            int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
            auto frameTime = std::chrono::duration<double>(1.0 / fps);
            auto next = last + std::chrono::duration_cast<clock::duration>(frameTime);
            std::this_thread::sleep_until(next);
            auto now = clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        if (beforeFrame) dt = beforeFrame(f + 1, dt);
        _engine->Frame(dt);
        if (window) window->Present();
        if (afterFrame) afterFrame(f + 1);
    }
    _engine->SendApplicationQuit();
    return Application::exitCode();
}

}  // namespace rt
