/*
 * Turns the command-line options into an open log file, then appends one line of state per
 * interval. OpenFromCommandLine checks the options and passes them to Open, which sets the file
 * and interval that AfterFrame relies on. Line only builds the text. A failed write closes the
 * file, so later frames return at once.
 */
#include "game/util/StateHashLog.h"

#include <charconv>

#include "game/data/CoinManager.h"
#include "runtime/core/Application.h"
#include "runtime/core/Log.h"
#include "runtime/scene/StateHash.h"

namespace sushi {

StateHashLog::~StateHashLog() {
    if (_file) std::fclose(_file);
}

bool StateHashLog::OpenFromCommandLine() {
    auto path = rt::CommandLine::Get("state-hash-log");
    auto every = rt::CommandLine::Get("state-hash-every");
    int n = kDefaultEvery;
    if (every) {
        // Parsing stops at the first character that is not a digit, so the end pointer is checked
        // too: "60x" yields 60 but is refused.
        auto [p, ec] = std::from_chars(every->data(), every->data() + every->size(), n);
        if (ec != std::errc() || p != every->data() + every->size() || n < 1) {
            rt::Log::Error("--state-hash-every needs a whole number of frames of at least 1, not '{}'", *every);
            return false;
        }
    }
    if (!path) {
        if (every) rt::Log::Warning("--state-hash-every without --state-hash-log writes nothing");
        return true;
    }
    return Open(*path, n);
}

bool StateHashLog::Open(const std::string& path, int every) {
    if (path.empty()) {
        rt::Log::Error("--state-hash-log needs a file name");
        return false;
    }
    if (_file) std::fclose(_file);
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        rt::Log::Error("StateHashLog: cannot write {}", path);
        return false;
    }
    _every = every < 1 ? 1 : every;
    return true;
}

std::string StateHashLog::Line(int64_t frame) {
    const rt::WorldState w = rt::WorldState::Now();
    // The balance is read only once the game has made it: asking would make it early.
    const int coins = CoinManager::HasInstance() ? CoinManager::Instance()->Get() : 0;
    rt::StateHash all;
    all.Add(w.scenes).Add(w.objects).Add(coins).Add(w.random).Add(w.frame);
    char buf[160];
    std::snprintf(buf, sizeof buf, "frame %lld state %s scenes %016llx objects %zu:%016llx coins %d random ",
                  static_cast<long long>(frame), all.Hex().c_str(), static_cast<unsigned long long>(w.scenes), w.objectCount,
                  static_cast<unsigned long long>(w.objects), coins);
    // The random state is joined on as a string, so its length is not bound by the buffer's 160
    // characters.
    return buf + w.random;
}

void StateHashLog::AfterFrame(int64_t frame) {
    if (!_file || frame % _every != 0) return;
    const std::string line = Line(frame) + "\n";
    // Flushing hands each line to the system at once, so a later crash of the game does not lose
    // it.
    if (std::fputs(line.c_str(), _file) < 0 || std::fflush(_file) != 0) {
        rt::Log::Error("StateHashLog: writing failed; the record stops at frame {}", frame);
        std::fclose(_file);
        _file = nullptr;
    }
}

}  // namespace sushi
