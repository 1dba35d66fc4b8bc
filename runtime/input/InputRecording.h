#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/input/Input.h"

namespace rt {

// A played game as its inputs: what each frame was fed and how long it lasted, with what the
// game needs to start the same way (seed, options, content version, stored settings).
//
// Text, one item a line, numbers in their shortest exact form:
//   input-recording 1
//   seed 7
//   content 9f2c...            the content's version as the game names it
//   screen 1280 720
//   option --autoplay          one line per argument, '%', spaces and controls as %XX
//   prefs 53514c69...          the stored settings' file at the start, hex ("-": none)
//   frame [STEP [W H]]         a frame: its time step when it differs from the frame before
//                              (the first's is 1/60 s), and the screen's size when it changed
//   d ID X Y | m ID X Y | u ID X Y | c ID | k KEY 0/1   what that frame was fed
//   end                        written when the run finished; a crash leaves a file without it
struct InputRecording {
    static constexpr int kVersion = 1;
    static constexpr std::string_view kMagic = "input-recording";

    struct Frame {
        double dt = 1.0 / 60.0;
        int width = 0, height = 0;  // 0: as before
        std::vector<InputEvent> events;
    };

    uint64_t seed = 0;
    std::string content;
    int width = 1280, height = 720;
    std::vector<std::string> options;
    std::string prefs;  // raw bytes
    std::vector<Frame> frames;
    bool complete = false;

    // Everything before the first frame.
    std::string HeaderText() const;
    // `previousDt`: the step of the frame before (1/60 s before the first).
    static std::string FrameText(const Frame& frame, double previousDt);
    static constexpr double kFirstStep = 1.0 / 60.0;
    std::string ToText() const;

    // Null, with the reason (and its line) in `error`, for anything that is not a recording this
    // version can play: an unknown version or line, a bad number, a frame step that is not a
    // positive finite time, a file past the size limits.
    static std::optional<InputRecording> Parse(std::string_view text, std::string* error);
    static std::optional<InputRecording> Load(const std::string& path, std::string* error);
};

// Writes a recording while the run goes, a frame at a time, so that a run that crashes still
// leaves the inputs that led there. Events reach it through Input's frame feed hook.
class InputRecorder {
public:
    ~InputRecorder();
    // Writes the header and starts listening to the input; false (and a log line) when the
    // file cannot be written.
    bool Open(const std::string& path, const InputRecording& header);
    // Before each frame: its time step and the screen's size.
    void BeginFrame(double dt, int width, int height);
    // Writes the last frame and the end line.
    void Close();
    bool isOpen() const { return _file != nullptr; }
    int64_t framesWritten() const { return _framesWritten; }

private:
    void FlushFrame();
    std::FILE* _file = nullptr;
    InputRecording::Frame _frame;
    bool _hasFrame = false;
    int _width = 0, _height = 0;
    int64_t _framesWritten = 0;
    double _lastDt = InputRecording::kFirstStep;
};

// Feeds a recording back: each frame gets exactly what the recorded frame was fed (whatever a
// bot or a window feeds meanwhile is dropped) and its time step.
class InputReplayer {
public:
    explicit InputReplayer(InputRecording recording);
    ~InputReplayer();
    // Before frame `frame` (1-based): its recorded step; the screen size it changed to, if any.
    double BeginFrame(int64_t frame, int* width, int* height);
    const InputRecording& recording() const { return _recording; }

private:
    InputRecording _recording;
    size_t _next = 0;  // the frame whose events the input takes next
};

}  // namespace rt
