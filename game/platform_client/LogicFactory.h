#pragma once
#include <memory>

#include "game/platform_client/CoreLogic.h"
#include "game/platform_client/PlatformBridge.h"

namespace sushi {

// Picks the platform service client's back end: the plug-in bridge when one is installed (a
// device build), else the direct HTTPS back end (this platform's default).
class LogicFactory {
public:
    static std::unique_ptr<CoreLogic> CreateLogic();
    // Before the client's first use; null removes it.
    static void InstallBridge(std::shared_ptr<PlatformBridge> bridge);
};

}  // namespace sushi
