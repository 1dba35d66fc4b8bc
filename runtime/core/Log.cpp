/*
 * Sends each log line to a colored stderr console through spdlog, then to the attached sinks.
 * Console, sinks and debug switch live in one state object, made on first use. LogCapture is
 * itself a sink, attached for as long as it exists.
 */
#include "runtime/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>

namespace rt {
namespace {

struct LogState {
    bool debugEnabled = true;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
    std::shared_ptr<spdlog::logger> console;
    LogState() {
        // spdlog registers this logger by name and throws on a duplicate, so it must be created
        // only once.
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
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    // The text goes in as an argument, not as the format, so braces inside it are printed as they
    // are.
    s.console->log(ToSpd(level), "{}", text);
    if (s.sinks.empty()) return;
    LogLine line{level, std::string(text)};
    // A sink may remove itself while being called.
    auto sinks = s.sinks;
    // Sinks run in ascending id order. One added during this loop first sees the next line.
    for (auto& [id, sink] : sinks) sink(line);
}

bool Log::DebugEnabled() { return State().debugEnabled; }
void Log::SetDebugEnabled(bool enabled) { State().debugEnabled = enabled; }
void Log::SetConsoleLevel(LogLevel minimum) { State().console->set_level(ToSpd(minimum)); }

int Log::AddSink(Sink sink) {
    auto& s = State();
    // Ids are not reused, so removing an old id again cannot detach a later sink.
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must not be copied or moved, and the
    // destructor has to detach it.
    _id = Log::AddSink([this](const LogLine& line) { _lines.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(_id); }

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace rt
