#pragma once
// The game in a real window, used as a person uses it: a virtual X display (Xvfb), real X mouse
// events (xdotool), and what the X screen shows (xwd), not only the game's own screenshots.
// Every wait is bounded; nothing depends on how fast the machine draws.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace sushi::window {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline fs::path TempDir(const char* what) {
    std::string tmpl = (fs::temp_directory_path() / (std::string("sushi-") + what + "-XXXXXX")).string();
    if (char* d = ::mkdtemp(tmpl.data())) return d;
    return {};
}

using Process = rt::testing::ChildProcess;

// Polls `pred` until it holds or `seconds` pass.
inline bool Within(double seconds, const std::function<bool()>& pred, int pauseMs = 100) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    return pred();
}

inline std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Rgb {
    int r, g, b;
};

// A picture of the whole X screen, read from an XWD dump.
struct Screen {
    int width = 0, height = 0;
    std::vector<Rgb> px;

    Rgb At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
    // The share of pixels in the rectangle within `tolerance` of `c`.
    double Share(int x0, int y0, int x1, int y1, Rgb c, int tolerance = 24) const {
        int hit = 0, all = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x, ++all) {
                const Rgb p = At(x, y);
                hit += std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
            }
        return all ? static_cast<double>(hit) / all : 0;
    }
    // The middle of the pixels of colour `c`; none when there are too few.
    std::optional<std::pair<int, int>> Find(Rgb c, int minimum = 200, int tolerance = 24) const {
        long long sx = 0, sy = 0, n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgb p = At(x, y);
                if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance)
                    sx += x, sy += y, ++n;
            }
        if (n < minimum) return std::nullopt;
        return std::make_pair(static_cast<int>(sx / n), static_cast<int>(sy / n));
    }
};

inline uint32_t Be32(const std::string& d, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 24) | (static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(d[at + 3]));
}

inline std::optional<Screen> ParseXwd(const std::string& d) {
    if (d.size() < 100) return std::nullopt;
    const uint32_t headerSize = Be32(d, 0), format = Be32(d, 8), width = Be32(d, 16), height = Be32(d, 20),
                   byteOrder = Be32(d, 28), bitsPerPixel = Be32(d, 44), bytesPerLine = Be32(d, 48), redMask = Be32(d, 56),
                   greenMask = Be32(d, 60), blueMask = Be32(d, 64), ncolors = Be32(d, 76);
    if (format != 2 || bitsPerPixel != 32 || width == 0 || height == 0 || width > 8192 || height > 8192) return std::nullopt;
    const size_t data = headerSize + static_cast<size_t>(ncolors) * 12;
    if (d.size() < data + static_cast<size_t>(bytesPerLine) * height) return std::nullopt;
    auto shiftOf = [](uint32_t mask) {
        int s = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++s;
        return s;
    };
    Screen s;
    s.width = static_cast<int>(width), s.height = static_cast<int>(height);
    s.px.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = data + static_cast<size_t>(y) * bytesPerLine + x * 4;
            uint32_t v = 0;
            for (int k = 0; k < 4; ++k) {
                const uint32_t byte = static_cast<uint8_t>(d[at + static_cast<size_t>(k)]);
                v |= byteOrder == 0 ? byte << (8 * k) : byte << (8 * (3 - k));
            }
            s.px[static_cast<size_t>(y) * width + x] = {static_cast<int>((v & redMask) >> shiftOf(redMask)),
                                                         static_cast<int>((v & greenMask) >> shiftOf(greenMask)),
                                                         static_cast<int>((v & blueMask) >> shiftOf(blueMask))};
        }
    return s;
}

inline constexpr const char* kXvfb = "/usr/bin/Xvfb";
inline constexpr const char* kXdotool = "/usr/bin/xdotool";
inline constexpr const char* kXwd = "/usr/bin/xwd";

class XDisplayTest : public ::testing::Test {
protected:
    // The X tool missing, if one is.
    static std::optional<std::string> MissingXTool() {
        for (const char* tool : {kXvfb, kXdotool, kXwd})
            if (!fs::exists(tool)) return std::string(tool);
        return std::nullopt;
    }
    // A virtual X display with one screen of that size (a test failure when it does not start).
    void StartDisplay(int width = 1280, int height = 720) {
        dir = TempDir("window");
        ASSERT_FALSE(dir.empty());
        // Xvfb picks a free display itself and writes its number to fd 3.
        const fs::path displayFile = dir / "display";
        const std::string cmd = std::string("exec ") + kXvfb + " -displayfd 3 -screen 0 " + std::to_string(width) + "x" +
                                std::to_string(height) + "x24 -nolisten tcp -noreset 3>" + displayFile.string();
        xvfb.emplace(std::vector<std::string>{"/bin/sh", "-c", cmd}, std::vector<std::string>{}, dir / "xvfb.log");
        ASSERT_TRUE(xvfb->started());
        ASSERT_TRUE(Within(20, [&] {
            std::string n = ReadAll(displayFile);
            while (!n.empty() && (n.back() == '\n' || n.back() == ' ')) n.pop_back();
            if (n.empty()) return false;
            display = ":" + n;
            return true;
        })) << "Xvfb did not start: " << ReadAll(dir / "xvfb.log");
    }
    void TearDown() override {
        game.reset();
        xvfb.reset();
        std::error_code ec;
        if (!HasFailure() && !dir.empty()) fs::remove_all(dir, ec);
    }

    // Runs an X tool to its end (bounded); its exit code.
    int Tool(std::vector<std::string> argv) {
        Process p(std::move(argv), {"DISPLAY=" + display}, dir / "tools.log");
        auto code = p.Wait(20);
        return code ? *code : -1;
    }
    std::optional<Screen> Capture() {
        const fs::path file = dir / "screen.xwd";
        std::error_code ec;
        fs::remove(file, ec);
        if (Tool({"/bin/sh", "-c", std::string(kXwd) + " -root -silent > " + file.string()}) != 0) return std::nullopt;
        return ParseXwd(ReadAll(file));
    }
    // A press held long enough for the slowest frame to see it, as a finger would.
    void Click(int x, int y) {
        Tool({kXdotool, "mousemove", "--sync", std::to_string(x), std::to_string(y)});
        Tool({kXdotool, "mousedown", "1"});
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        Tool({kXdotool, "mouseup", "1"});
    }
    bool SceneLoaded(const std::string& name) {
        return ReadAll(dataDir / "analytics.jsonl").find("\"scene_name\":\"" + name + "\"") != std::string::npos;
    }

    fs::path dir, dataDir;
    std::string display;
    std::optional<Process> xvfb, game;
};

}  // namespace sushi::window
