/*
 * Holds the requested sleep timeout as one process-wide value, which starts as SYSTEM_SETTING and
 * which the application's reset hook puts back.
 */
#include "runtime/platform/ScreenSleep.h"

#include "runtime/core/Application.h"

namespace rt {
namespace {
int g_timeout = ScreenSleep::SYSTEM_SETTING;
const bool kResetRegistered = Application::AddResetHook([] { g_timeout = ScreenSleep::SYSTEM_SETTING; });
}  // namespace

int ScreenSleep::timeout() {
    (void)kResetRegistered;
    return g_timeout;
}

void ScreenSleep::set_timeout(int value) { g_timeout = value; }

}  // namespace rt
