#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/render/Texture.h"

namespace sushi {

// What a whole headless play-through leaves behind for whoever watches it: a picture of each
// scene it visits (--screenshots DIR), frame times by scene (--frame-stats), the summary of a
// bot's play-through, and the kill tests' kill point (--kill-at frame:N | write:K).
class PlayThrough {
public:
    // Reads the options; false, with a log line, on a bad one.
    bool OpenFromCommandLine();
    void AfterFrame(int64_t frame);
    // When the run is over, the engine still standing.
    void Finish();

    // What the game holds of the player's progress, as one line (the kill tests read it).
    static std::string ProgressLine();

private:
    struct Visit {
        std::string scene;
        int64_t enteredFrame = 0;
        bool pictured = false;  // the first visit of its scene
        bool kitchen = false;
    };
    void OnSceneFrame(int64_t frame);
    void OnRoundFrame(int64_t frame);
    void Picture(const std::string& name, const std::vector<rt::Color32>& pixels);
    void EndVisit();

    std::filesystem::path _shotDir;
    bool _shots = false;
    bool _frameStats = false;
    Visit _visit;
    std::map<std::string, int> _pictured;  // scene → its number among the pictures
    std::vector<std::string> _visited;
    std::set<std::string> _written;
    int _rounds = 0;
    int64_t _roundEndFrame = -1;
    bool _roundEndPictured = false;
    std::deque<std::vector<rt::Color32>> _kept;  // the last frames kept, a second apart
    std::map<std::string, std::vector<float>> _frameMs;
    std::chrono::steady_clock::time_point _lastFrameEnd{};
};

}  // namespace sushi
