#pragma once
#include <string>
#include <variant>
#include <vector>

namespace sushi {

// The way to the maker's native plug-in: static methods of a class reached by its fully
// qualified name. The plug-in answers later through TavrelCallbackObserver. No plug-in exists
// on this platform; tests put a fake here.
class PlatformBridge {
public:
    using Arg = std::variant<std::string, int>;

    virtual ~PlatformBridge() = default;
    // Each may throw when the call cannot be made.
    virtual void CallStatic(const std::string& className, const std::string& method, const std::vector<Arg>& args) = 0;
    virtual std::string CallStaticString(const std::string& className, const std::string& method) = 0;
    virtual bool CallStaticBool(const std::string& className, const std::string& method) = 0;
};

}  // namespace sushi
