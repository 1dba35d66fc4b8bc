#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The game's log. Debug and info lines can be switched off as a whole; warnings and errors always
// reach the console and every attached sink. Any thread may write: lines arrive whole, one at a
// time, and every sink is called under the log's lock.
class Log {
public:
    template <typename... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        if (DebugEnabled()) Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        if (DebugEnabled()) Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    static void Write(LogLevel level, std::string_view text);

    // The debug switch covers debug and info lines only.
    static bool DebugEnabled();
    static void SetDebugEnabled(bool enabled);

    // Console output can be quietened (tests); sinks still receive every line.
    static void SetConsoleLevel(LogLevel minimum);

    using Sink = std::function<void(const LogLine&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Runs `fn` while no line is being written (a sink's owner reading what it kept).
    static void WithLock(const std::function<void()>& fn);
};

// Records log lines while it lives, from any thread; tests read them.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A copy: another thread may be adding a line.
    std::vector<LogLine> Lines() const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    int _id;
    std::vector<LogLine> _lines;
};

}  // namespace rt
