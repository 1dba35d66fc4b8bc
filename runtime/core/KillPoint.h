#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace rt {

// Kill tests: the process ends itself with SIGKILL at a chosen point, as a phone's system or a
// flat battery would, so a test can check what is left on disk. Points are the frame ends and
// both sides of every durable write (before its commit, after it); only the thread that armed
// it counts writes, so the same run is killed at the same point every time.
class KillPoint {
public:
    enum class Kind { None, Frame, Write };

    // "frame:N" (at the end of frame N) or "write:K" (the K-th write point); false on anything else.
    static bool Arm(const std::string& point);
    static void Disarm();
    static Kind armed();
    // Said on standard error just before the kill (what the game holds in memory, for the test).
    static void set_lastWords(std::function<std::string()> words);

    // A durable write is about to commit ("before") or has committed ("after").
    static void Write(const char* what, const std::string& detail = {});
    static void FrameEnded(int64_t frame);
};

}  // namespace rt
