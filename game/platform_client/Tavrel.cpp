/*
 * Forwards static calls to one back end held in a process-wide State, which also remembers what
 * Initialize was given. Logic creates the back end through LogicFactory on first need, even for a
 * plain query such as GetSeuid, so a bridge must be installed before any forwarding call. Argument
 * checks and answers are left to the back end.
 */
#include "game/platform_client/Tavrel.h"

#include "game/platform_client/LogicFactory.h"
#include "runtime/core/Application.h"
#include "runtime/core/Log.h"

namespace sushi {
namespace {

// The flag, appId and mode are the facade's own record; the back end keeps its settings
// separately.
struct State {
    std::unique_ptr<CoreLogic> logic;
    bool initialized = false;
    std::string appId;
    Tavrel::Mode mode = Tavrel::Mode::Production;
};
State& S() {
    static State s;
    return s;
}
// Assigning a fresh State drops the back end and the record together, so the next call starts from
// the factory again.
const bool g_reset = rt::Application::AddResetHook([] { S() = State{}; });

}  // namespace

CoreLogic& Tavrel::Logic() {
    (void)g_reset;
    if (!S().logic) S().logic = LogicFactory::CreateLogic();
    return *S().logic;
}

// Swaps the back end alone; the recorded initialisation stays as it was. Passing null makes the
// next Logic call create one from the factory.
void Tavrel::SetLogic(std::unique_ptr<CoreLogic> logic) { S().logic = std::move(logic); }

void Tavrel::Initialize(const std::string& appId, Mode mode) {
    // The back end goes first: if it throws, the facade's record keeps its former values.
    Logic().Initialize(appId, mode);
    S().initialized = true;
    S().appId = appId;
    S().mode = mode;
    rt::Log::Debug("Tavrel: initialized app {} in mode {}", appId, static_cast<int>(mode));
}

void Tavrel::SendGetRequest(const std::string& path, OnSuccess onSuccess, OnError onError) {
    Logic().SendGetRequest(path, std::move(onSuccess), std::move(onError));
}
void Tavrel::SendPostRequest(const std::string& path, const std::string& body, OnSuccess onSuccess, OnError onError) {
    Logic().SendPostRequest(path, body, std::move(onSuccess), std::move(onError));
}
void Tavrel::CreateUser(OnSuccess onSuccess, OnError onError) {
    Logic().CreateUser(std::move(onSuccess), std::move(onError));
}
void Tavrel::CreateUser(bool autoGenerateUuid, OnSuccess onSuccess, OnError onError) {
    Logic().CreateUser(autoGenerateUuid, std::move(onSuccess), std::move(onError));
}
void Tavrel::CreateUserWithUuid(const std::string& uuid, OnSuccess onSuccess, OnError onError) {
    Logic().CreateUserWithUuid(uuid, std::move(onSuccess), std::move(onError));
}
std::string Tavrel::GetSeuid() { return Logic().GetSeuid(); }
void Tavrel::CreateUserByGoogleAccount(OnSuccess onSuccess, OnError onError) {
    Logic().CreateUserByGoogleAccount(std::move(onSuccess), std::move(onError));
}
std::string Tavrel::GetSeuidByGoogleAccount() { return Logic().GetSeuidByGoogleAccount(); }
bool Tavrel::IsUserCreated() { return Logic().IsUserCreated(); }
void Tavrel::SendAccessLog(OnSuccess onSuccess, OnError onError) {
    Logic().SendAccessLog(std::move(onSuccess), std::move(onError));
}
// For callers that don't care about the outcome. It passes callbacks that do nothing instead of
// empty functions, so a back end may call them without a check.
void Tavrel::SendAccessLog() {
    Logic().SendAccessLog([](const std::string&) {}, [](TavrelError, const std::string&) {});
}
void Tavrel::SendPlayLog(const PlayLogParam& playLog, OnSuccess onSuccess, OnError onError) {
    Logic().SendPlayLog(playLog, std::move(onSuccess), std::move(onError));
}
void Tavrel::SendPlayLog(const PlayLogParam& playLog) {
    Logic().SendPlayLog(playLog, [](const std::string&) {}, [](TavrelError, const std::string&) {});
}
void Tavrel::PlayMovieWithFileName(const std::string& fileName, OnSuccess onSuccess, OnError onError) {
    Logic().PlayMovieWithFileName(fileName, std::move(onSuccess), std::move(onError));
}
void Tavrel::PlayMovieWithFilePath(const std::string& filePath, OnSuccess onSuccess, OnError onError) {
    Logic().PlayMovieWithFilePath(filePath, std::move(onSuccess), std::move(onError));
}

bool Tavrel::IsInitialized() { return S().initialized; }
// The reference points into the shared State, so its text changes with a later Initialize or a
// reset; copy it to keep it.
const std::string& Tavrel::AppId() { return S().appId; }
Tavrel::Mode Tavrel::CurrentMode() { return S().mode; }

}  // namespace sushi
