#include "game/platform_client/Tavrel.h"

#include "runtime/core/Application.h"
#include "runtime/core/Log.h"

namespace sushi {
namespace {

struct State {
    bool initialized = false;
    std::string appId;
    Tavrel::Mode mode = Tavrel::Mode::Production;
};
State& S() {
    static State s;
    return s;
}
const bool g_reset = rt::Application::AddResetHook([] { S() = State{}; });

}  // namespace

void Tavrel::Initialize(const std::string& appId, Mode mode) {
    (void)g_reset;
    S().initialized = true;
    S().appId = appId;
    S().mode = mode;
    rt::Log::Debug("Tavrel: initialized app {} in mode {}", appId, static_cast<int>(mode));
}

bool Tavrel::IsInitialized() { return S().initialized; }
const std::string& Tavrel::AppId() { return S().appId; }
Tavrel::Mode Tavrel::CurrentMode() { return S().mode; }

}  // namespace sushi
