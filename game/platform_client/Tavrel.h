#pragma once
#include <string>

namespace sushi {

// The platform service client's facade.
class Tavrel {
public:
    enum class Mode : int { Dev = 1, Production = 2 };

    static void Initialize(const std::string& appId, Mode mode);
    static bool IsInitialized();
    static const std::string& AppId();
    static Mode CurrentMode();
};

}  // namespace sushi
