#pragma once
#include <string_view>

namespace sushi {

// The client library's own log switch, off unless a developer turns it on while debugging.
class TavrelLogger {
public:
    static inline bool Enabled = false;

    // "[tavrel-log]" + msg as a debug or an error line, when enabled.
    static void Debug(std::string_view msg);
    static void Error(std::string_view msg);
};

}  // namespace sushi
