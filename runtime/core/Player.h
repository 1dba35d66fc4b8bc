#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rt {

class Engine;

// A window and its event pump, provided by the render module when it is linked in.
class WindowDriver {
public:
    virtual ~WindowDriver() = default;
    virtual bool Open(int width, int height, const std::string& title) = 0;
    // Reads input events; false when the player asked to close the window (the app decides).
    virtual bool PumpEvents() = 0;
    virtual void Present() = 0;
};

using WindowDriverFactory = std::function<std::unique_ptr<WindowDriver>()>;
void SetWindowDriverFactory(WindowDriverFactory f);
bool HasWindowDriver();

struct PlayerOptions {
    bool headless = true;
    int64_t frames = -1;  // -1: until quit (headless: a bounded default)
    uint64_t seed = 0;
    int width = 1280;
    int height = 720;
    std::string title = "sushi-lane";
    // Work from other threads handed over at frames fixed by the inputs; headless runs always are.
    // A window run that is recorded is too, so that it can be played again.
    bool lockstep = false;
};

// Boots an engine, loads the first scene and runs frames: exactly 1/60 s each headless, or at
// the steady clock's pace in a window.
class Player {
public:
    explicit Player(PlayerOptions options);
    ~Player();
    // Returns the process exit code.
    int Run();
    Engine& engine();
    // Called after every frame (screenshots, autoplay checks).
    std::function<void(int64_t frame)> afterFrame;
    // Called before every frame (1-based) with its time step; returns the step to run it with
    // (recording keeps a window's real steps, a replay gives them back).
    std::function<double(int64_t frame, double dt)> beforeFrame;
    // Where the frame loop cannot block (a browser), a lockstep run starts no frame while this
    // reports work still in flight, as a blocking loop would wait for it inside the frame.
    static void SetLockstepBusy(std::function<bool()> busy);
    static bool LockstepBusy();

private:
    // Run is Begin, one Step per frame while it returns true, then End; the frame loop that
    // drives them is the platform's (a paced loop on the desktop, the browser's frames on the web).
    bool Begin();
    bool Step(double dt);
    int End();
    int Loop();

    PlayerOptions _options;
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<WindowDriver> _window;
    int64_t _frame = 0, _limit = 0;
};

}  // namespace rt
