/*
 * Forwards the client library's messages to the runtime log under one prefix, while the shared
 * switch is on.
 */
#include "game/platform_client/TavrelLogger.h"

#include "runtime/core/Application.h"
#include "runtime/core/Log.h"

namespace sushi {
namespace {
// Registered at static initialisation; a reset switches logging off again.
const bool g_reset = rt::Application::AddResetHook([] { TavrelLogger::Enabled = false; });
}  // namespace

void TavrelLogger::Debug(std::string_view msg) {
    (void)g_reset;
    if (Enabled) rt::Log::Debug("[tavrel-log]{}", msg);
}

void TavrelLogger::Error(std::string_view msg) {
    if (Enabled) rt::Log::Error("[tavrel-log]{}", msg);
}

}  // namespace sushi
