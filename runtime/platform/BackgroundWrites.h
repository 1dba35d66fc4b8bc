#pragma once
#include <filesystem>
#include <string>

namespace rt {

// Whole-file durable writes (temporary file, sync, rename) done by a thread of their own, so a
// disk sync never holds up a frame. Files that only later launches read go this way; nothing
// the running game reads depends on when they land. Writes to one path land in the order they
// were handed over, and a newer one replaces an older one still waiting. Everything waiting is
// written before the process ends normally.
class BackgroundWrites {
public:
    static void Write(std::filesystem::path path, std::string bytes);
    // Returns once everything handed over so far is on disk (or has failed). Call before
    // reading back a file that may still be on its way.
    static void WaitIdle();
    // Failures of the writer thread, logged on the calling (main) thread.
    static void ReportFailures();
};

}  // namespace rt
