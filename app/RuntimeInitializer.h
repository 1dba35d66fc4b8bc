#pragma once
#include <string>
#include <vector>

namespace sushi {

// The app's start: creates the long-lived services in their order before the first scene loads.
class RuntimeInitializer {
public:
    static void InitializeBeforeSceneLoad();
    // The services set up by the last start, in order (the debug log is off by then).
    static const std::vector<std::string>& CompletedSteps();
};

}  // namespace sushi
