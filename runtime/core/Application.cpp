/*
 * Holds the app's process-wide state in function-local statics and gives the rest of the program
 * static calls to read and change it. Quit only records a request and a code, which the caller's
 * loop has to poll. Hooks are gathered by the Add calls and run later by RunBeforeSceneLoad and
 * ResetForTests. CommandLine::Parse fills one options map that the other CommandLine calls read or
 * edit.
 */
#include "runtime/core/Application.h"

#include <algorithm>

#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Object.h"

namespace rt {
namespace {
struct AppState {
    int targetFrameRate = -1;
    bool quit = false;
    int exitCode = 0;
    bool paused = false;
    bool headless = true;
    bool lockstep = false;
    std::function<bool()> closeHandler;
#ifdef NDEBUG
    bool debugBuild = false;
#else
    bool debugBuild = true;
#endif
};
AppState& S() {
    static AppState s;
    return s;
}
// A function-local static is built on first use, so registrations made while other files' statics
// initialize find a ready list.
std::vector<std::pair<const char*, std::function<void()>>>& BeforeScene() {
    static std::vector<std::pair<const char*, std::function<void()>>> v;
    return v;
}
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> v;
    return v;
}
std::map<std::string, std::string, std::less<>>& Options() {
    static std::map<std::string, std::string, std::less<>> m;
    return m;
}
}  // namespace

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::set_targetFrameRate(int fps) { S().targetFrameRate = fps; }
void Application::Quit(int code) {
    S().quit = true;
    S().exitCode = code;
}
bool Application::quitRequested() { return S().quit; }

void Application::RequestClose() {
    // Copied: the handler may replace itself.
    auto handler = S().closeHandler;
    // With no handler, or one that returns false, Quit runs with its default code 0, which
    // replaces an exit code set earlier.
    if (handler && handler()) return;
    Quit();
}

void Application::SetCloseHandler(std::function<bool()> handler) { S().closeHandler = std::move(handler); }
int Application::exitCode() { return S().exitCode; }
bool Application::isPaused() { return S().paused; }

void Application::SetPaused(bool paused) {
    if (S().paused == paused) return;
    // Stored before the messages go out, so a behaviour that asks isPaused in its callback gets
    // the new value.
    S().paused = paused;
    if (Engine::HasCurrent()) Engine::Current().SendApplicationPause(paused);
}

bool Application::isHeadless() { return S().headless; }
void Application::set_headless(bool h) { S().headless = h; }
bool Application::isLockstep() { return S().lockstep; }
void Application::set_lockstep(bool l) { S().lockstep = l; }
bool Application::isDebugBuild() { return S().debugBuild; }
void Application::set_debugBuild(bool d) { S().debugBuild = d; }

bool Application::AddBeforeSceneLoad(const char* name, std::function<void()> fn) {
    BeforeScene().emplace_back(name, std::move(fn));
    return true;
}

void Application::RunBeforeSceneLoad() {
    // Walks the list in place, so a hook must not register another one here. The list is kept, and
    // a second call would run the hooks again.
    for (auto& [name, fn] : BeforeScene()) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("Application: start-up hook {} failed: {}", name, e.what());
        }
    }
}

bool Application::AddResetHook(std::function<void()> fn) {
    ResetHooks().push_back(std::move(fn));
    return true;
}

void Application::ResetForTests() {
    // The hooks run while the old state still stands. Command-line options and start-up hooks are
    // not touched by this reset.
    for (auto& fn : ResetHooks()) fn();
    S() = AppState{};
    ObjectTable::ResetOrder();  // last: the caches above have let their objects go
}

bool CommandLine::Parse(int argc, const char* const* argv, const std::vector<std::string>& flags) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--", 0) != 0 || a.size() == 2) {
            Log::Error("CommandLine: unexpected argument '{}'", a);
            return false;
        }
        std::string key = a.substr(2);
        std::string value;
        // Splits at the first '=': "--a=b=c" gives key "a" and value "b=c".
        if (auto eq = key.find('='); eq != std::string::npos) {
            value = key.substr(eq + 1);
            key = key.substr(0, eq);
        } else if (std::find(flags.begin(), flags.end(), key) == flags.end()) {
            if (i + 1 >= argc) {
                Log::Error("CommandLine: --{} needs a value", key);
                return false;
            }
            // The next argument is taken as the value whatever it looks like, so "--seed -3"
            // stores "-3".
            value = argv[++i];
        }
        // A repeated option keeps its last value. Options read before a malformed argument stay
        // stored although Parse returns false.
        Options()[key] = value;
    }
    return true;
}

bool CommandLine::Has(std::string_view key) { return Options().find(key) != Options().end(); }
std::optional<std::string> CommandLine::Get(std::string_view key) {
    auto it = Options().find(key);
    if (it == Options().end()) return std::nullopt;
    return it->second;
}
std::string CommandLine::GetOr(std::string_view key, std::string fallback) {
    // A flag that is present without a value yields its empty string, not the fallback.
    auto v = Get(key);
    return v ? *v : std::move(fallback);
}
void CommandLine::Set(std::string key, std::string value) { Options()[std::move(key)] = std::move(value); }
void CommandLine::Clear() { Options().clear(); }
const std::map<std::string, std::string, std::less<>>& CommandLine::All() { return Options(); }

}  // namespace rt
