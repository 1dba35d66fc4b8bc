/*
 * Turns a text point such as "write:3" into one shared state and compares each reported frame end
 * or write with it. Arm fills that state; Write and FrameEnded do nothing unless their own kind is
 * armed, and end in Die when the number matches. Arm leaves lastWords alone, so the words may be
 * set before or after arming, while Disarm clears both.
 */
#include "runtime/core/KillPoint.h"

#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <thread>

#include "runtime/core/Application.h"

namespace rt {
namespace {

struct State {
    KillPoint::Kind kind = KillPoint::Kind::None;
    int64_t at = 0;
    int64_t writes = 0;
    std::thread::id thread;
    std::function<std::string()> lastWords;
};

State& S() {
    static State s;
    return s;
}

const bool g_reset = Application::AddResetHook([] { S() = State{}; });

[[noreturn]] void Die(const std::string& where) {
    // SIGKILL runs no exit handlers, so output still buffered would be lost.
    std::fflush(stdout);
    std::string line = "\nkill-point: " + where;
    if (S().lastWords) line += "; " + S().lastWords();
    line += "\n";
    // Unbuffered, and nothing after it: the kill must not let anything else reach the disk.
    (void)!::write(2, line.data(), line.size());
    ::kill(::getpid(), SIGKILL);
    // The caller must not resume, even if the signal is late.
    for (;;) ::pause();
}

}  // namespace

bool KillPoint::Arm(const std::string& point) {
    (void)g_reset;
    const auto colon = point.find(':');
    if (colon == std::string::npos) return false;
    const std::string kind = point.substr(0, colon), number = point.substr(colon + 1);
    int64_t n = 0;
    auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    // The number must fill the rest of the text: "3x" stops at the x and fails, as does 0, since
    // counting starts at 1. A refusal leaves an earlier point armed.
    if (ec != std::errc() || p != number.data() + number.size() || n < 1) return false;
    if (kind == "frame") {
        S().kind = Kind::Frame;
    } else if (kind == "write") {
        S().kind = Kind::Write;
    } else {
        return false;
    }
    S().at = n;
    S().writes = 0;
    S().thread = std::this_thread::get_id();
    return true;
}

void KillPoint::Disarm() { S() = State{}; }

KillPoint::Kind KillPoint::armed() { return S().kind; }

void KillPoint::set_lastWords(std::function<std::string()> words) { S().lastWords = std::move(words); }

void KillPoint::Write(const char* what, const std::string& detail) {
    State& s = S();
    if (s.kind != Kind::Write || std::this_thread::get_id() != s.thread) return;
    if (++s.writes != s.at) return;
    Die("write " + std::to_string(s.writes) + " (" + what + (detail.empty() ? "" : " " + detail) + ")");
}

void KillPoint::FrameEnded(int64_t frame) {
    if (S().kind == Kind::Frame && frame == S().at) Die("frame " + std::to_string(frame));
}

}  // namespace rt
