/*
 * Reads the switches one after another, storing some results in the player's options and handing
 * others to the runtime at once. The first bad value is logged and ends the read with false,
 * leaving whatever earlier switches already changed. Order matters: the headless choice decides
 * whether an autoplay run gets a default length, --screenshot may replace that length, and the
 * folder is prepared only after --data-dir has had its say.
 */
#include "game/app/GameOptions.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string>

#include "runtime/core/Application.h"
#include "runtime/core/Log.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/platform/DeviceInfo.h"
#include "runtime/render/RenderSystem.h"

namespace sushi {
namespace {

// The number must fill the whole string: "12" passes, while "12x", " 12" and an empty string fail.
// A refused "12x" still leaves 12 in out, so use out only after a true result.
template <typename T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

bool ReadGameOptions(rt::PlayerOptions& options) {
    using rt::CommandLine;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    bool hasDisplay = (display && *display) || (wayland && *wayland);
    options.headless = CommandLine::Has("headless") || !hasDisplay;

    if (auto v = CommandLine::Get("frames")) {
        if (!ParseNumber(*v, options.frames) || options.frames < 0) {
            rt::Log::Error("--frames needs a whole number of frames, not '{}'", *v);
            return false;
        }
    }
    int rounds = 1;
    // Checked even without --autoplay. A round is given 36000 frames, so --rounds 3 makes 108000,
    // multiplied in 64 bits so that a large count cannot overflow.
    if (auto v = CommandLine::Get("rounds"); v && (!ParseNumber(*v, rounds) || rounds < 1)) {
        rt::Log::Error("--rounds needs a number of rounds of 1 or more, not '{}'", *v);
        return false;
    }
    // A headless bot plays its rounds unless told how long to run.
    if (CommandLine::Has("autoplay") && !CommandLine::Has("frames") && options.headless)
        options.frames = int64_t{60 * 60 * 10} * rounds;
    if (auto v = CommandLine::Get("seed")) {
        if (!ParseNumber(*v, options.seed)) {
            rt::Log::Error("--seed needs a whole number, not '{}'", *v);
            return false;
        }
    } else {
        options.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        // Said, so that a run worth repeating can be repeated.
        rt::Log::Info("--seed {} repeats this run", options.seed);
    }
    if (auto v = CommandLine::Get("screen")) {
        auto x = v->find('x');
        int w = 0, h = 0;
        // "1280x720" splits at the first x into 1280 and 720; "1280x720x2" fails because "720x2"
        // is not wholly a number. Width and height reach the options only once both have passed.
        if (x == std::string::npos || !ParseNumber(v->substr(0, x), w) || !ParseNumber(v->substr(x + 1), h) ||
            w < 64 || h < 64 || w > 16384 || h > 16384) {
            rt::Log::Error("--screen needs WIDTHxHEIGHT, not '{}'", *v);
            return false;
        }
        options.width = w;
        options.height = h;
    }
    if (auto v = CommandLine::Get("data-dir")) {
        if (v->empty()) {
            rt::Log::Error("--data-dir needs a folder");
            return false;
        }
        rt::DataDirectory::Set(*v);
    }
    if (auto v = CommandLine::Get("screenshot")) {
        if (v->empty()) {
            rt::Log::Error("--screenshot needs a file name");
            return false;
        }
        // The picture is real even without a window: GL in SDL's offscreen driver.
        rt::RenderSystem::SetDefaultBackend(rt::BackendKind::OffscreenGL);
        // Replaces the autoplay length set above as well; only an explicit --frames wins.
        if (!CommandLine::Has("frames")) options.frames = 30;
    }
    rt::RenderSystem::SetDefaultScreenSize(options.width, options.height);
    if (!rt::DataDirectory::Ensure()) return false;
    // Device facts (screen, dpi, language, network) may be set on the command line too.
    if (!rt::DeviceInfo::ApplyCommandLine()) return false;
    return true;
}

}  // namespace sushi
