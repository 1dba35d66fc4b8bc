/*
 * Turns a run's inputs into line-based text and back, and hooks Input's frame feed to capture or
 * replace what a frame is fed. While recording, Open writes the header, BeginFrame starts a frame,
 * the hook adds that frame's events, and the next BeginFrame or Close writes it out. Parse reads
 * the same text under fixed size limits, and a replayer then hands back one frame's step and
 * events at a time. Writer and reader must agree on the step before the first frame, kFirstStep,
 * because a frame line leaves out a step that did not change.
 */
#include "runtime/input/InputRecording.h"

#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>

#include "runtime/core/Log.h"
#include "runtime/core/ParseNumber.h"
#include "runtime/input/InputScript.h"

namespace rt {
namespace {

// Far beyond any real game (a day of frames at 60 Hz is 5.2 million), small enough that a hostile
// file cannot make the reader hold gigabytes.
constexpr size_t kMaxFrames = 20'000'000;
constexpr size_t kMaxEventsPerFrame = 4096;
constexpr size_t kMaxOptions = 512;
constexpr size_t kMaxOptionLength = 4096;
// 64 MiB of raw settings. Parse compares the hex text with twice this, as a byte takes two digits.
constexpr size_t kMaxPrefsBytes = 64u << 20;
constexpr size_t kMaxFileBytes = 1u << 30;
constexpr int kMaxPointerId = 1024;
constexpr float kMaxCoordinate = 1e6f;

// Keeps a value to one word of a line, since Words splits at spaces and Parse at line breaks: "a
// b%" becomes "a%20b%25". The loop reads unsigned chars so that UTF-8 bytes above 0x7f compare as
// large values and pass through unchanged.
std::string Escape(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (c <= 0x20 || c == 0x7f || c == '%') out += fmt::format("%{:02X}", c);
        else out += static_cast<char>(c);
    }
    return out;
}

// Takes both cases because Escape writes capital digits and ToHex small ones. -1 marks a character
// that is no digit, which callers catch by testing the sign.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reverses Escape. On false, `out` may hold the part decoded so far, so callers must drop it.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both digits must lie inside the string: "%4" has size 2, so 0 + 2 >= 2 refuses it, while
        // "%41" has size 3 and passes.
        if (i + 2 >= s.size()) return false;
        int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// An odd digit count is refused before `out` is touched; a bad digit later leaves it partly
// filled.
bool FromHex(std::string_view hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}


// The words are views into `line`, so they are valid only as long as the text behind it. Splitting
// stops at eight, which bounds the work on a long line and still exceeds the four words of the
// longest valid line, so the callers' size checks see the excess.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size() && words.size() < 8) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ') ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// Key down and key up share a letter because the line's last field, 1 or 0, tells them apart.
const char* EventLetter(InputEvent::Kind k) {
    switch (k) {
        case InputEvent::Down: return "d";
        case InputEvent::Move: return "m";
        case InputEvent::Up: return "u";
        case InputEvent::Cancel: return "c";
        case InputEvent::KeyDown:
        case InputEvent::KeyUp: return "k";
    }
    return "?";
}

bool Coordinate(std::string_view s, float& out) { return rt::ParseNumber(s, out) && std::isfinite(out) && std::fabs(out) <= kMaxCoordinate; }

// Writes through `width` and `height` before the range is checked, so a false result can leave
// refused values in them.
bool ScreenSize(std::string_view w, std::string_view h, int& width, int& height) {
    return rt::ParseNumber(w, width) && rt::ParseNumber(h, height) && width >= 1 && height >= 1 && width <= 16384 && height <= 16384;
}

// One event line; the reason in `why` when it is not one.
bool ReadEvent(const std::vector<std::string_view>& w, InputEvent& e, std::string& why) {
    const std::string_view kind = w[0];
    if (kind == "k") {
        int down = 0;
        if (w.size() != 3 || !InputScript::KeyFromName(w[1], e.key) || e.key == KeyCode::None || !rt::ParseNumber(w[2], down) ||
            (down != 0 && down != 1)) {
            why = "a key line is 'k KEY 0|1'";
            return false;
        }
        e.kind = down ? InputEvent::KeyDown : InputEvent::KeyUp;
        return true;
    }
    if (kind == "c") {
        if (w.size() != 2 || !rt::ParseNumber(w[1], e.id) || e.id < Input::kSecondaryPointerId || e.id > kMaxPointerId) {
            why = "a cancel line is 'c POINTER'";
            return false;
        }
        e.kind = InputEvent::Cancel;
        return true;
    }
    // With "k" and "c" handled above, whatever is neither "d" nor "m" is taken as an up event;
    // this relies on Parse's filter.
    e.kind = kind == "d" ? InputEvent::Down : kind == "m" ? InputEvent::Move : InputEvent::Up;
    if (w.size() != 4 || !rt::ParseNumber(w[1], e.id) || e.id < Input::kSecondaryPointerId || e.id > kMaxPointerId ||
        !Coordinate(w[2], e.pos.x) || !Coordinate(w[3], e.pos.y)) {
        why = "a pointer line is 'd|m|u POINTER X Y' with finite coordinates";
        return false;
    }
    return true;
}

}  // namespace

// Empty content and empty prefs are written as "-", because Parse wants exactly two words on those
// lines.
std::string InputRecording::HeaderText() const {
    std::string out = fmt::format("{} {}\nseed {}\ncontent {}\nscreen {} {}\n", kMagic, kVersion, seed,
                                  content.empty() ? std::string("-") : Escape(content), width, height);
    for (const auto& o : options) out += "option " + Escape(o) + "\n";
    out += "prefs " + (prefs.empty() ? std::string("-") : ToHex(prefs)) + "\n";
    return out;
}

std::string InputRecording::FrameText(const Frame& frame, double previousDt) {
    std::string out = "frame";
    // Fields are read by position, so a new size forces the step out even when it is unchanged:
    // 800 by 600 at a step of 0.02 gives "frame 0.02 800 600". The exact comparison of doubles
    // works because fmt's default output reads back to the same value.
    if (frame.dt != previousDt || frame.width > 0) out += fmt::format(" {}", frame.dt);
    if (frame.width > 0) out += fmt::format(" {} {}", frame.width, frame.height);
    out += '\n';
    for (const auto& e : frame.events) {
        if (e.kind == InputEvent::KeyDown || e.kind == InputEvent::KeyUp)
            out += fmt::format("k {} {}\n", InputScript::KeyName(e.key), e.kind == InputEvent::KeyDown ? 1 : 0);
        else if (e.kind == InputEvent::Cancel)
            out += fmt::format("c {}\n", e.id);
        else
            out += fmt::format("{} {} {} {}\n", EventLetter(e.kind), e.id, e.pos.x, e.pos.y);
    }
    return out;
}

std::string InputRecording::ToText() const {
    std::string out = HeaderText();
    // Carries the step from frame to frame as Parse does, so a step left out here is restored to
    // the same value there.
    double previous = kFirstStep;
    for (const auto& f : frames) {
        out += FrameText(f, previous);
        previous = f.dt;
    }
    if (complete) out += "end\n";
    return out;
}

std::optional<InputRecording> InputRecording::Parse(std::string_view text, std::string* error) {
    InputRecording r;
    // Clears the default size so that a zero width means no 'screen' line has been read; the frame
    // check and the final header check both test this.
    r.width = r.height = 0;
    size_t lineNo = 0;
    auto fail = [&](const std::string& why) -> std::optional<InputRecording> {
        if (error) *error = lineNo ? fmt::format("line {}: {}", lineNo, why) : why;
        return std::nullopt;
    };
    if (text.size() > kMaxFileBytes) return fail("larger than any recording (1 GiB)");
    bool sawSeed = false, sawPrefs = false;
    // A run that crashed may have left half a line: what follows the last line break is dropped.
    if (const size_t cut = text.rfind('\n'); cut != std::string_view::npos && cut + 1 < text.size() && text.substr(cut + 1) != "end")
        text = text.substr(0, cut + 1);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNo;
        // Accepts files whose lines end in CR LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto w = Words(line);
        if (w.empty()) continue;  // a blank line, spaces or not
        if (r.complete) return fail("text after 'end'");
        if (lineNo == 1) {
            int version = 0;
            if (w.size() != 2 || w[0] != kMagic) return fail("not an input recording (no 'input-recording' line)");
            if (!rt::ParseNumber(w[1], version) || version != kVersion)
                return fail(fmt::format("version '{}' cannot be played (this game plays {})", w[1], kVersion));
            continue;
        }
        const std::string_view key = w[0];
        const bool inFrames = !r.frames.empty();
        if (key == "frame") {
            if (!r.width) return fail("a frame before the 'screen' line");
            if (r.frames.size() >= kMaxFrames) return fail("more frames than any recording holds");
            Frame f;
            // Starts from the step of the frame before, which a bare "frame" keeps: after "frame
            // 0.02" it also lasts 0.02 s.
            f.dt = r.frames.empty() ? kFirstStep : r.frames.back().dt;
            // Three words would be a width without a height. The finite test is needed because NaN
            // passes both range comparisons.
            if (w.size() == 3 || w.size() > 4 || (w.size() >= 2 && (!rt::ParseNumber(w[1], f.dt) || !std::isfinite(f.dt) || f.dt <= 0 || f.dt > 10)))
                return fail("a frame line is 'frame [STEP [WIDTH HEIGHT]]' with a step of (0, 10] seconds");
            if (w.size() == 4 && !ScreenSize(w[2], w[3], f.width, f.height)) return fail("a frame's screen size is out of range");
            r.frames.push_back(std::move(f));
        } else if (key == "d" || key == "m" || key == "u" || key == "c" || key == "k") {
            if (!inFrames) return fail("an event before the first frame");
            auto& events = r.frames.back().events;
            if (events.size() >= kMaxEventsPerFrame) return fail("more events in one frame than a player makes");
            InputEvent e;
            std::string why;
            if (!ReadEvent(w, e, why)) return fail(why);
            events.push_back(e);
        } else if (key == "end") {
            if (w.size() != 1) return fail("'end' stands alone");
            r.complete = true;
        } else if (inFrames) {
            return fail(fmt::format("'{}' among the frames", key));
        } else if (key == "seed") {
            if (w.size() != 2 || !rt::ParseNumber(w[1], r.seed)) return fail("a seed line is 'seed N', N a whole number");
            sawSeed = true;
        } else if (key == "content") {
            if (w.size() != 2 || (w[1] != "-" && !Unescape(w[1], r.content))) return fail("a content line is 'content VERSION'");
        } else if (key == "screen") {
            if (w.size() != 3 || !ScreenSize(w[1], w[2], r.width, r.height)) return fail("a screen line is 'screen W H', 1 to 16384");
        } else if (key == "option") {
            std::string o;
            if (w.size() != 2 || w[1].size() > kMaxOptionLength || !Unescape(w[1], o)) return fail("an option line is 'option ARGUMENT'");
            if (r.options.size() >= kMaxOptions) return fail("more options than a command line holds");
            r.options.push_back(std::move(o));
        } else if (key == "prefs") {
            if (w.size() != 2 || w[1].size() > 2 * kMaxPrefsBytes) return fail("a prefs line is 'prefs HEX' or 'prefs -'");
            if (w[1] != "-" && !FromHex(w[1], r.prefs)) return fail("the prefs are not hexadecimal bytes");
            sawPrefs = true;
        } else {
            return fail(fmt::format("unknown line '{}'", key.substr(0, 40)));
        }
    }
    // Line number 0 makes `fail` leave out the "line N" prefix, as these errors concern the whole
    // text.
    lineNo = 0;
    if (text.empty()) return fail("the file is empty");
    if (!sawSeed || !r.width || !sawPrefs) return fail("the header lacks its seed, screen or prefs line");
    return r;
}

std::optional<InputRecording> InputRecording::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot be read";
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::streamoff>(in.tellg());
    if (size < 0 || static_cast<size_t>(size) > kMaxFileBytes) {
        if (error) *error = "larger than any recording (1 GiB)";
        return std::nullopt;
    }
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in.read(text.data(), size)) {
        if (error) *error = "cannot be read";
        return std::nullopt;
    }
    return Parse(text, error);
}

InputRecorder::~InputRecorder() { Close(); }

// Closes a recording still in progress first, which gives it its end line. The header's size
// becomes the one to compare with, so the first frame states a size only if it differs.
bool InputRecorder::Open(const std::string& path, const InputRecording& header) {
    Close();
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) {
        Log::Error("--record: cannot write '{}'", path);
        return false;
    }
    const std::string text = header.HeaderText();
    std::fwrite(text.data(), 1, text.size(), _file);
    _width = header.width;
    _height = header.height;
    _framesWritten = 0;
    _hasFrame = false;
    _lastDt = InputRecording::kFirstStep;
    // Events fed before the first BeginFrame have no frame to belong to and are dropped. The hook
    // keeps a pointer to this recorder, so Close has to unset it before the object goes away.
    Input::SetFrameFeedHook([this](std::vector<InputEvent>& fed) {
        if (_hasFrame) _frame.events.insert(_frame.events.end(), fed.begin(), fed.end());
    });
    return true;
}

void InputRecorder::FlushFrame() {
    if (!_hasFrame || !_file) return;
    const std::string text = InputRecording::FrameText(_frame, _lastDt);
    // Updated only after FrameText has compared against the old step.
    _lastDt = _frame.dt;
    std::fwrite(text.data(), 1, text.size(), _file);
    ++_framesWritten;
    // Every second of play reaches the disk, so a crash loses at most that.
    if (_framesWritten % 60 == 0) std::fflush(_file);
    // Back to size 0, "as before", and no events; otherwise the next frame would repeat this
    // one's.
    _frame = {};
    _hasFrame = false;
}

// The frame before is written only now, because its events kept arriving through the hook until
// this point.
void InputRecorder::BeginFrame(double dt, int width, int height) {
    if (!_file) return;
    FlushFrame();
    _frame.dt = dt;
    if (width != _width || height != _height) {
        _frame.width = _width = width;
        _frame.height = _height = height;
    }
    _hasFrame = true;
}

// Does nothing when no file is open, so the destructor may follow an explicit call. The pending
// frame has to go out before the end line, as Parse refuses text after it.
void InputRecorder::Close() {
    if (!_file) return;
    FlushFrame();
    std::fputs("end\n", _file);
    // Closing also flushes what is still buffered, so a full disk may show up only here.
    if (std::fclose(_file) != 0) Log::Error("--record: the recording could not be written whole");
    _file = nullptr;
    Input::SetFrameFeedHook({});
}

InputReplayer::InputReplayer(InputRecording recording) : _recording(std::move(recording)) {
    // Clearing first drops what others fed, also when the recording has no such frame. The events
    // are copied, so the recording stays intact.
    Input::SetFrameFeedHook([this](std::vector<InputEvent>& fed) {
        fed.clear();
        // The hook runs in the frame's input phase, after BeginFrame counted the frame.
        if (_next >= 1 && _next <= _recording.frames.size()) fed = _recording.frames[_next - 1].events;
    });
}

InputReplayer::~InputReplayer() { Input::SetFrameFeedHook({}); }

double InputReplayer::BeginFrame(int64_t frame, int* width, int* height) {
    // Set before the range check so that the hook sees the same frame number. Frame 0 fails its
    // lower bound, and a negative number wraps to a huge one that fails the upper; both feed
    // nothing.
    _next = static_cast<size_t>(frame);
    // Past the end, playback goes on at 1/60 s with no events and the size left alone.
    if (frame < 1 || static_cast<size_t>(frame) > _recording.frames.size()) return 1.0 / 60.0;
    const auto& f = _recording.frames[static_cast<size_t>(frame - 1)];
    if (f.width > 0) {
        if (width) *width = f.width;
        if (height) *height = f.height;
    }
    return f.dt;
}

}  // namespace rt
