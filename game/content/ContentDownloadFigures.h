#pragma once
#include <cstdint>

namespace sushi {

// What a download gauge or a log line shows of a running content update.
struct ContentDownloadFigures {
    int archivesDone = 0;      // already cached or downloaded
    int archivesTotal = 0;     // archives that belong to this update
    uint64_t bytesDone = 0;    // of the archives downloaded by this update, so far
    uint64_t bytesTotal = 0;   // of every archive this update downloads
    double bytesPerSecond = 0; // since the first download started
    float progress = 0;        // 0 to 1
};

}  // namespace sushi
