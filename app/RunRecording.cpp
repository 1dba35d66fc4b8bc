/*
 * Saves a run as its inputs and start conditions, and sets up the command line so that such a file
 * can be played back. The calls follow the program's start: PrepareReplay before the options are
 * read, OpenRecord once they are, Attach when the player exists, Finish after the run. Attach
 * hooks the start of each frame, where a recorder notes the time step and screen size and a
 * replayer supplies them. A run has a recorder, a replayer or neither, and only a data directory
 * made here is deleted here.
 */
#include "app/RunRecording.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "runtime/content/ContentPaths.h"
#include "runtime/core/Application.h"
#include "runtime/core/Log.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/scene/StateHash.h"

namespace sushi {
namespace fs = std::filesystem;
namespace {

// Where this run writes and how long it goes on: the replay decides these itself.
const std::set<std::string, std::less<>> kRunOnlyOptions = {
    "record", "replay", "headless", "data-dir", "state-hash-log", "state-hash-every", "screenshot", "frames", "seed", "screen",
};
// What a replay keeps from its own command line.
const std::array<const char*, 4> kReplayOwnOptions = {"state-hash-log", "state-hash-every", "screenshot", "data-dir"};

constexpr const char* kPrefsFile = "prefs.sqlite";

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

}  // namespace

RunRecording::~RunRecording() { Finish(); }

std::string RunRecording::ContentVersion() {
    if (auto url = rt::CommandLine::Get("content-url")) return "url:" + *url;
    const fs::path manifest = rt::ContentPaths::BakedContentDir() / rt::ContentPaths::kPlatformFolder / rt::ContentPaths::kPlatformFolder;
    const std::string bytes = ReadBytes(manifest);
    if (bytes.empty()) return "none";
    return "manifest:" + rt::StateHash().Add(bytes).Hex();
}

// Seed and screen size are not lost by being left out: OpenRecord stores them in header fields of
// their own.
std::vector<std::string> RunRecording::RecordedOptions() {
    std::vector<std::string> out;
    for (const auto& [key, value] : rt::CommandLine::All())
        if (!kRunOnlyOptions.count(key)) out.push_back(key + "=" + value);
    return out;
}

bool RunRecording::PrepareReplay() {
    auto path = rt::CommandLine::Get("replay");
    if (!path) return true;
    if (rt::CommandLine::Has("record")) {
        rt::Log::Error("--replay plays a recording; it cannot also --record one");
        return false;
    }
    std::string error;
    auto recording = rt::InputRecording::Load(*path, &error);
    if (!recording) {
        rt::Log::Error("--replay: '{}' cannot be played: {}", *path, error);
        return false;
    }
    if (!recording->complete)
        rt::Log::Warning("--replay: '{}' has no end line (the recorded run did not finish); its {} frames are played", *path,
                         recording->frames.size());

    // Saved before Clear wipes them and put back after the recorded options. Those skip every
    // run-only key, so the two sets cannot override each other.
    std::map<std::string, std::string> own;
    for (const char* key : kReplayOwnOptions)
        if (auto v = rt::CommandLine::Get(key)) own[key] = *v;
    rt::CommandLine::Clear();
    for (const auto& option : recording->options) {
        // Split at the first equals sign, so theme=Sushi gives theme and Sushi, and a value may
        // hold further equals signs; without one the whole text is a key with an empty value.
        const auto eq = option.find('=');
        const std::string key = option.substr(0, eq);
        if (key.empty() || kRunOnlyOptions.count(key)) continue;
        rt::CommandLine::Set(key, eq == std::string::npos ? std::string() : option.substr(eq + 1));
    }
    for (const auto& [key, value] : own) rt::CommandLine::Set(key, value);
    rt::CommandLine::Set("headless", "");
    rt::CommandLine::Set("seed", std::to_string(recording->seed));
    rt::CommandLine::Set("screen", std::to_string(recording->width) + "x" + std::to_string(recording->height));
    rt::CommandLine::Set("frames", std::to_string(recording->frames.size()));

    // Only now, with the recorded options in place: a recorded content-url decides what
    // ContentVersion returns.
    const std::string content = ContentVersion();
    if (recording->content != content)
        rt::Log::Warning("--replay: recorded with content '{}', this build has '{}'; the game may part from the recording",
                         recording->content, content);

    if (!own.count("data-dir")) {
        // A fresh directory, so that only the recorded settings are there at the start.
        std::string templ = (fs::temp_directory_path() / "sushi-lane-replay-XXXXXX").string();
        // mkdtemp writes the final name over the Xs in place, so templ holds the real path from
        // here on.
        if (!mkdtemp(templ.data())) {
            rt::Log::Error("--replay: no temporary data directory could be made");
            return false;
        }
        // Set only for a directory made here. Finish deletes what it names, so a folder given with
        // --data-dir must never be put in it.
        _ownDataDir = templ;
        rt::CommandLine::Set("data-dir", templ);
    }
    if (_ownDataDir && !recording->prefs.empty()) {
        if (!rt::WriteFileAtomic(*_ownDataDir / kPrefsFile, recording->prefs)) return false;
    } else if (!_ownDataDir) {
        // A folder given is played as it stands (a copy of the player's, cache and all); its
        // settings are never replaced by the recording's.
        rt::Log::Warning("--replay: the data directory '{}' is used as it is, not the recording's stored settings",
                         rt::CommandLine::Get("data-dir").value_or(""));
    }
    // The recording is moved away here, so the frame count below is read through the replayer.
    _replayer = std::make_unique<rt::InputReplayer>(std::move(*recording));
    rt::Log::Info("--replay: {} frames from '{}'", _replayer->recording().frames.size(), *path);
    return true;
}

bool RunRecording::OpenRecord(rt::PlayerOptions& options) {
    auto path = rt::CommandLine::Get("record");
    if (!path) return true;
    if (path->empty()) {
        rt::Log::Error("--record needs a file name");
        return false;
    }
    rt::InputRecording header;
    header.seed = options.seed;
    header.content = ContentVersion();
    header.width = options.width;
    header.height = options.height;
    header.options = RecordedOptions();
    // Read before the game starts, so the header holds the settings the run began with.
    if (auto prefs = rt::DataDirectory::Join(kPrefsFile)) header.prefs = ReadBytes(*prefs);
    _recorder = std::make_unique<rt::InputRecorder>();
    if (!_recorder->Open(*path, header)) {
        _recorder.reset();
        return false;
    }
    // A window run waits for its downloads like a headless one, so the replay sees them at the same frame.
    options.lockstep = true;
    return true;
}

// The hook keeps this pointer and uses the recorder or the replayer, so this object has to stay in
// place while frames run, and Finish may come only after the last one.
void RunRecording::Attach(rt::Player& player) {
    if (!_recorder && !_replayer) return;
    player.beforeFrame = [this](int64_t frame, double dt) {
        auto& render = rt::RenderSystem::Get();
        if (_recorder) {
            _recorder->BeginFrame(dt, render.screenWidth(), render.screenHeight());
            return dt;
        }
        int w = render.screenWidth(), h = render.screenHeight();
        // The step returned replaces the measured one, so a replay advances by the recorded times
        // however fast it runs.
        const double step = _replayer->BeginFrame(frame, &w, &h);
        if (w != render.screenWidth() || h != render.screenHeight()) render.SetScreenSize(w, h);
        return step;
    };
}

// Can be called twice: each member is emptied once handled, and the destructor calls it again for
// runs that stop early. A failed delete is ignored.
void RunRecording::Finish() {
    if (_recorder) {
        _recorder->Close();
        _recorder.reset();
    }
    _replayer.reset();
    if (_ownDataDir) {
        std::error_code ec;
        fs::remove_all(*_ownDataDir, ec);
        _ownDataDir.reset();
    }
}

}  // namespace sushi
