#pragma once
#include <functional>
#include <map>
#include <string>

namespace sushi {

// The game's door to the analytics service: one custom event with string fields. Tests swap
// the sink to read what was sent.
class Analytics {
public:
    using Fields = std::map<std::string, std::string>;
    using Sink = std::function<void(const std::string& eventName, const Fields& fields)>;

    static void CustomEvent(const std::string& eventName, const Fields& fields);
    // An empty sink restores the default one.
    static void SetSink(Sink sink);
};

}  // namespace sushi
