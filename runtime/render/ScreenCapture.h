#pragma once
#include <filesystem>

namespace rt {

// Pictures of the screen.
class ScreenCapture {
public:
    // Writes the last drawn frame as a PNG (through a temporary file). False, with a log line, when
    // there is no picture or the file cannot be written.
    static bool CaptureScreenshot(const std::filesystem::path& path);
};

}  // namespace rt
