#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/Player.h"
#include "runtime/input/InputRecording.h"

namespace sushi {

// --record FILE writes the game being played (window or bot) as its inputs; --replay FILE plays
// such a file back headless, frame for frame. A bug report is then one file.
class RunRecording {
public:
    ~RunRecording();

    // Before the options are read. With --replay: loads the file and puts its seed, options and
    // screen on the command line in place of the ones given (the replay's own log, screenshot
    // and data directory stay), headless, for the recorded number of frames, in a fresh data
    // directory holding the recorded settings unless --data-dir is given. False, with the
    // reason, on a file that cannot be played.
    bool PrepareReplay();
    // After the options are read. With --record: opens the file and writes its header; the run is
    // then in lockstep even in a window. False when it cannot be written.
    bool OpenRecord(rt::PlayerOptions& options);
    // Wires the recording or the replay into the player's frames.
    void Attach(rt::Player& player);
    // Ends the recording's file; removes the replay's own data directory.
    void Finish();

    bool replaying() const { return _replayer != nullptr; }
    bool recording() const { return _recorder != nullptr; }

    // The content this build plays (a hash of the baked manifest), or the server it reads from.
    static std::string ContentVersion();
    // The command line a recording keeps: every option but the ones that only say where this
    // run writes or how long it runs; as "key=value".
    static std::vector<std::string> RecordedOptions();

private:
    std::unique_ptr<rt::InputRecorder> _recorder;
    std::unique_ptr<rt::InputReplayer> _replayer;
    std::optional<std::filesystem::path> _ownDataDir;
};

}  // namespace sushi
