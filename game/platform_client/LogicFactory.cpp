/*
 * Chooses the back end when one is created, from whether a bridge is installed at that moment.
 */
#include "game/platform_client/LogicFactory.h"

#include "game/platform_client/Android.h"
#include "game/platform_client/HttpLogic.h"
#include "runtime/core/Application.h"

namespace sushi {
namespace {

// A function-local static is built on first use, whatever the order of static initialisation.
std::shared_ptr<PlatformBridge>& Bridge() {
    static std::shared_ptr<PlatformBridge> b;
    return b;
}
const bool g_reset = rt::Application::AddResetHook([] { Bridge().reset(); });

}  // namespace

std::unique_ptr<CoreLogic> LogicFactory::CreateLogic() {
    (void)g_reset;
    if (Bridge()) return std::make_unique<Android>(Bridge());
    return std::make_unique<HttpLogic>();
}

// A back end that already exists keeps its kind.
void LogicFactory::InstallBridge(std::shared_ptr<PlatformBridge> bridge) { Bridge() = std::move(bridge); }

}  // namespace sushi
