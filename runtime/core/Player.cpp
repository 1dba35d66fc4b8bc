#include "runtime/core/Player.h"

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
std::function<bool()>& Busy() {
    static std::function<bool()> f;
    return f;
}
}  // namespace

void SetWindowDriverFactory(WindowDriverFactory f) { Factory() = std::move(f); }
void Player::SetLockstepBusy(std::function<bool()> busy) { Busy() = std::move(busy); }
bool Player::LockstepBusy() { return Busy() && Busy()(); }
bool HasWindowDriver() { return static_cast<bool>(Factory()); }

Player::Player(PlayerOptions options) : _options(std::move(options)) {}
Player::~Player() {
    if (_engine) _engine->Shutdown();
}

// Valid only once Run has created the engine, for example from afterFrame.
Engine& Player::engine() { return *_engine; }

int Player::Run() {
    if (!Begin()) return 1;
    return Loop();
}

bool Player::Begin() {
    Random::InitState(_options.seed);
    Application::set_headless(_options.headless);
    // Known before the engine's modules start (the audio device decides its clock then).
    Application::set_lockstep(_options.headless || _options.lockstep);
    _engine = std::make_unique<Engine>();

    if (!_options.headless) {
        if (Factory()) _window = Factory()();
        if (!_window || !_window->Open(_options.width, _options.height, _options.title)) {
            Log::Warning("Player: no window could be opened; running headless");
            _window.reset();
            Application::set_headless(true);
        }
    }

    // Headless, nothing waits on a display: the frame loop waits for the download thread instead,
    // so a seeded run is the same game on any machine.
    Application::set_lockstep(Application::isHeadless() || _options.lockstep);
    Application::RunBeforeSceneLoad();
    if (!_engine->Scenes().LoadNow(0, LoadSceneMode::Initial)) {
        Log::Error("Player: the first scene could not be loaded");
        return false;
    }
    _limit = _options.frames >= 0 ? _options.frames : (_window ? INT64_MAX : 600);
    return true;
}

bool Player::Step(double dt) {
    if (_frame >= _limit || Application::quitRequested()) return false;
    if (_window && !_window->PumpEvents()) {
        Application::RequestClose();
        if (Application::quitRequested()) return false;
    }
    if (beforeFrame) dt = beforeFrame(_frame + 1, dt);
    _engine->Frame(dt);
    if (_window) _window->Present();
    ++_frame;
    if (afterFrame) afterFrame(_frame);
    return true;
}

int Player::End() {
    _engine->SendApplicationQuit();
    _window.reset();  // before the engine goes: the window hands its GL context back first
    return Application::exitCode();
}

}  // namespace rt
