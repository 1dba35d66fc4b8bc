#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace sushi {

// A developer's record of a run: every N frames one line with a hash of the game's state (the
// scenes, every live object's transform, the coins, the random streams' positions). Two runs
// with the same seed and options write the same file; where two files first differ, the
// games parted within the last N frames.
class StateHashLog {
public:
    static constexpr int kDefaultEvery = 60;

    StateHashLog() = default;
    ~StateHashLog();
    StateHashLog(const StateHashLog&) = delete;
    StateHashLog& operator=(const StateHashLog&) = delete;

    // From --state-hash-log FILE and --state-hash-every N; true when neither is given. False,
    // with a log line, on a bad value or a file that cannot be written.
    bool OpenFromCommandLine();
    bool Open(const std::string& path, int every);
    bool isOpen() const { return _file != nullptr; }

    // After frame `frame` (1-based): writes its line when the frame is a multiple of N.
    void AfterFrame(int64_t frame);
    // The line a frame would write, without the frame number's check.
    static std::string Line(int64_t frame);

private:
    std::FILE* _file = nullptr;
    int _every = kDefaultEvery;
};

}  // namespace sushi
