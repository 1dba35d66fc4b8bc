#pragma once
// The built game run as a program by the tests of this folder: headless, to its end, bounded.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace sushi::testing {

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the game with `options` (no display), its output in `log`; its exit code, or -1.
inline int RunGame(const std::vector<std::string>& options, const std::filesystem::path& log) {
    std::vector<std::string> args{SUSHI_GAME_EXE};
    args.insert(args.end(), options.begin(), options.end());
    // Leaks are the sanitizer tests' business.
    rt::testing::ChildProcess game(args, {"DISPLAY=", "ASAN_OPTIONS=detect_leaks=0"}, log);
    if (!game.started()) return -1;
    return game.Wait(300).value_or(-1);
}

}  // namespace sushi::testing
