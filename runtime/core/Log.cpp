/*
 * Sends each line to a coloured console on standard error and then to the registered sinks, under
 * one lock. LogCapture is such a sink: it registers itself when built, gathers lines while Write
 * holds the lock, and takes the same lock to read them. The debug switch is tested by the callers
 * of Write, not by Write itself.
 */
#include "runtime/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace rt {
namespace {

struct LogState {
    // Atomic because it is read and set without the mutex.
    std::atomic<bool> debugEnabled{true};
    // One line at a time from any thread: the console and every sink see whole lines in one
    // order. Recursive, so a sink may log or remove itself.
    std::recursive_mutex mutex;
    // Ordered by id, and ids only grow, so sinks are called in the order they were added.
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
    std::shared_ptr<spdlog::logger> console;
    LogState() {
        // spdlog registers the logger by name and throws on a second one, so this must run once
        // per process.
        console = spdlog::stderr_color_mt("sushi");
        console->set_pattern("[%L] %v");
        console->set_level(spdlog::level::trace);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    // Reached only by a value outside the enumerators, which is then logged as info.
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The text goes in as an argument, so braces inside it are not read as a format.
    s.console->log(ToSpd(level), "{}", text);
    if (s.sinks.empty()) return;
    LogLine line{level, std::string(text)};
    // A sink may remove itself while being called.
    auto sinks = s.sinks;
    // A sink added during this loop first hears the next line; one removed by an earlier sink
    // still gets this one, from the copy.
    for (auto& [id, sink] : sinks) sink(line);
}

bool Log::DebugEnabled() { return State().debugEnabled.load(std::memory_order_relaxed); }
void Log::SetDebugEnabled(bool enabled) { State().debugEnabled.store(enabled, std::memory_order_relaxed); }
void Log::SetConsoleLevel(LogLevel minimum) { State().console->set_level(ToSpd(minimum)); }

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::WithLock(const std::function<void()>& fn) {
    std::lock_guard lock(State().mutex);
    fn();
}

LogCapture::LogCapture() {
    _id = Log::AddSink([this](const LogLine& line) { _lines.push_back(line); });
}

// Removal waits for a line another thread is writing, so that thread cannot append to _lines once
// it is gone.
LogCapture::~LogCapture() { Log::RemoveSink(_id); }

std::vector<LogLine> LogCapture::Lines() const {
    std::vector<LogLine> out;
    Log::WithLock([&] { out = _lines; });
    return out;
}

void LogCapture::Clear() {
    Log::WithLock([&] { _lines.clear(); });
}

bool LogCapture::Contains(std::string_view fragment) const {
    // Held for the whole search, since a line added meanwhile could move the vector's storage.
    std::lock_guard lock(State().mutex);
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(State().mutex);
    return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(State().mutex);
    return static_cast<int>(
        std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace rt
