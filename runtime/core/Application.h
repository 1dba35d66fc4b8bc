#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The running app: frame rate, pause, quit, how it was started, and the hooks that run before
// the first scene loads.
class Application {
public:
    static int targetFrameRate();
    static void set_targetFrameRate(int fps);

    static void Quit(int exitCode = 0);
    static bool quitRequested();
    // The window's close button: the close handler may take it (to ask first) by returning
    // true; otherwise the app quits. One handler at a time; an empty one removes it.
    static void RequestClose();
    static void SetCloseHandler(std::function<bool()> handler);
    static int exitCode();

    static bool isPaused();
    // Sends OnApplicationPause to every live behaviour when the state changes.
    static void SetPaused(bool paused);

    static bool isHeadless();
    static void set_headless(bool headless);
    // Lockstep: work finished on other threads (downloads) reaches the game at a frame fixed
    // by the inputs alone, because the frame loop waits for it; a seeded headless run is then
    // one game whatever the machine's load. Off in a window, which stays real-time.
    static bool isLockstep();
    static void set_lockstep(bool lockstep);
    static bool isDebugBuild();
    static void set_debugBuild(bool debug);

    // Runs once per app launch before the first scene loads, in registration order.
    static bool AddBeforeSceneLoad(const char* name, std::function<void()> fn);
    static void RunBeforeSceneLoad();

    // Process-wide state that a test resets between tests (services, caches).
    static bool AddResetHook(std::function<void()> fn);
    static void ResetForTests();
};

#define RT_BEFORE_SCENE_LOAD(name, fn) \
    static const bool RT_CAT(_rt_before_scene_, __LINE__) = ::rt::Application::AddBeforeSceneLoad(name, fn)

// Options of the command line ("--seed 3" → "seed" = "3", "--headless" → "headless" = "").
class CommandLine {
public:
    // Parses argv; unknown options are kept too. Returns false (and logs) on a malformed line.
    static bool Parse(int argc, const char* const* argv, const std::vector<std::string>& flagsWithoutValue);
    static bool Has(std::string_view key);
    static std::optional<std::string> Get(std::string_view key);
    static std::string GetOr(std::string_view key, std::string fallback);
    static void Set(std::string key, std::string value);
    static void Clear();
    static const std::map<std::string, std::string, std::less<>>& All();
};

}  // namespace rt
