/*
 * Checks that a recording of input survives the trip to text and back, that text which cannot be
 * played is refused with a message, and that a replay gives a world the same touches as the
 * recorded run. Sample builds a recording full of awkward values and ExpectSame compares two
 * recordings field by field. The last test records one world to a file, loads it and plays it into
 * a second world. Input is reached through static calls, so the order matters there: the frame is
 * begun first, and only then does the world step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "runtime/input/Input.h"
#include "runtime/input/InputRecording.h"
#include "tests/support/World.h"

using rt::Input;
using rt::InputEvent;
using rt::InputRecording;
using rt::KeyCode;
using rt::Vec2;

namespace {

InputRecording Sample() {
    InputRecording r;
    r.seed = 18446744073709551615ull;  // the largest seed survives
    // The spaces and the closing percent sign must come back unchanged, although a percent sign
    // opens an escape in the text form.
    r.content = "manifest:0c20 with a space%";
    r.width = 1024;
    r.height = 768;
    // An empty value, a plain one, and one with a space and a line break. The format is read line
    // by line, so a raw line break would cut the option in two.
    r.options = {"autoplay=", "theme=Tropical", "camera-image=/tmp/a b\nc.png"};
    // The length is given because the bytes hold a zero: 6 letters, then 0, 0xff and 1 make 9.
    // Without it the string would end after the 6 letters.
    r.prefs = std::string("SQLite\0\xff\x01", 9);
    InputRecording::Frame a;
    // Floats that too few digits would spoil: 719.99994 would round to 720, and -3.0e-7 would fall
    // to zero in a short fixed notation.
    a.events = {{InputEvent::Down, 0, {100.25f, 0.1f}, KeyCode::None}, {InputEvent::Move, 0, {-3.0e-7f, 719.99994f}, KeyCode::None}};
    InputRecording::Frame b;
    b.dt = 0.181014231;  // a window's long frame
    b.width = 960;
    b.height = 720;
    b.events = {{InputEvent::Up, 0, {1, 2}, KeyCode::None}, {InputEvent::Cancel, 3, {}, KeyCode::None},
                {InputEvent::Down, Input::kSecondaryPointerId, {5, 6}, KeyCode::None},
                {InputEvent::KeyDown, 0, {}, KeyCode::Escape}, {InputEvent::KeyUp, 0, {}, KeyCode::F12}};
    InputRecording::Frame c;  // the same step again, nothing fed
    c.dt = b.dt;
    r.frames = {a, b, c};
    r.complete = true;
    return r;
}

// The frame count is asserted, not just expected, because the loop indexes both lists by the
// length of the first. A failed assertion leaves only this helper, and the calling test goes on.
void ExpectSame(const InputRecording& a, const InputRecording& b) {
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.content, b.content);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.options, b.options);
    EXPECT_EQ(a.prefs, b.prefs);
    EXPECT_EQ(a.complete, b.complete);
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (size_t i = 0; i < a.frames.size(); ++i) {
        EXPECT_EQ(a.frames[i].dt, b.frames[i].dt) << "frame " << i;  // exactly, not nearly
        EXPECT_EQ(a.frames[i].width, b.frames[i].width) << "frame " << i;
        EXPECT_EQ(a.frames[i].events, b.frames[i].events) << "frame " << i;
    }
}

}  // namespace

TEST(InputRecording, TextReadsBackExactly) {
    const InputRecording r = Sample();
    const std::string text = r.ToText();
    std::string error;
    auto back = InputRecording::Parse(text, &error);
    ASSERT_TRUE(back) << error << "\n" << text;
    ExpectSame(r, *back);
    // A repeated step is not written again.
    EXPECT_NE(text.find("\nframe\nend\n"), std::string::npos) << text;
    // Writing the parsed recording again must give the same bytes, so one trip through the parser
    // neither loses nor reorders what the text holds.
    EXPECT_EQ(back->ToText(), text);
}

TEST(InputRecording, ARunThatDidNotFinishIsReadUpToItsLastWholeLine) {
    InputRecording r = Sample();
    r.complete = false;
    // The three sample frames are followed by a whole "frame" line and a pointer line with no y
    // and no line break. The frame line counts, making four frames; the cut line is dropped, which
    // leaves the fourth frame without events.
    std::string text = r.ToText() + "frame\nd 0 12";  // cut in the middle of a line
    std::string error;
    auto back = InputRecording::Parse(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_FALSE(back->complete);
    ASSERT_EQ(back->frames.size(), 4u);
    EXPECT_TRUE(back->frames.back().events.empty());
}

TEST(InputRecording, RefusesWhatItCannotPlayAndSaysWhere) {
    const std::string head = "input-recording 1\nseed 7\ncontent -\nscreen 1280 720\nprefs -\n";
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"another file", "{\"events\": []}\n", "not an input recording"},
        {"a later version", "input-recording 2\n", "version '2'"},
        {"no seed", "input-recording 1\nscreen 1 1\nprefs -\nframe\n", "lacks"},
        {"a bad seed", "input-recording 1\nseed -1\n", "line 2"},
        {"a zero screen", "input-recording 1\nseed 1\nscreen 0 720\n", "screen"},
        {"an event before any frame", head + "d 0 1 1\n", "before the first frame"},
        {"a coordinate that is no number", head + "frame\nd 0 nan 1\n", "line 7"},
        {"an infinite coordinate", head + "frame\nd 0 inf 1\n", "finite"},
        {"a huge coordinate", head + "frame\nm 0 1e30 1\n", "finite"},
        {"a pointer id out of range", head + "frame\nd 99999 1 1\n", "POINTER"},
        {"an unknown key", head + "frame\nk Hyper 1\n", "key line"},
        {"a key that is neither up nor down", head + "frame\nk Escape 2\n", "key line"},
        {"a negative step", head + "frame -0.01\n", "(0, 10]"},
        {"a step that is no number", head + "frame nan\n", "(0, 10]"},
        {"a frame with half a size", head + "frame 0.1 640\n", "frame line"},
        {"an unknown line", head + "jump 3\n", "unknown line 'jump'"},
        {"a header line among frames", head + "frame\nseed 3\n", "among the frames"},
        {"text after the end", head + "frame\nend\nframe\n", "after 'end'"},
        {"prefs that are not hex", "input-recording 1\nseed 1\nscreen 1 1\nprefs 0g\n", "hexadecimal"},
        {"a bad escape", "input-recording 1\nseed 1\nscreen 1 1\noption %4\n", "option"},
        {"extra words", head + "frame\nu 0 1 1 1\n", "pointer line"},
        {"a line of spaces, then junk", "input-recording 1\n\n \n0end\n", "line 4: unknown line '0end'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputRecording::Parse(c.text, &error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    // A file that cannot be opened has no line to point at, so the message is the bare reason.
    EXPECT_FALSE(InputRecording::Load("/nonexistent/recording.txt", &error));
    EXPECT_EQ(error, "cannot be read");
}

// What a recorder keeps is what the frames were fed; a replayer feeds exactly that back and
// drops what anything else feeds meanwhile (a bot, a window).
TEST(InputRecording, AReplayFeedsEachFrameWhatTheRecordedFrameWasFed) {
    const auto path = std::filesystem::temp_directory_path() / "sushi-input-recording-test.txt";
    // The touches of each recorded frame, kept outside the block because the replay is compared
    // with them after the first world is gone.
    std::vector<std::vector<rt::Touch>> seen;
    {
        rt::testing::World world;
        rt::InputRecorder recorder;
        InputRecording header;
        header.seed = 3;
        ASSERT_TRUE(recorder.Open(path.string(), header));
        auto step = [&](double dt, int w, int h) {
            // Called after the frame's input was fed and before the world steps. The touches are
            // copied right after the step, since the next one changes them.
            recorder.BeginFrame(dt, w, h);
            world.Step();
            seen.push_back(Input::touches());
        };
        Input::FeedPointerDown(0, {10, 20});
        step(1.0 / 60, 1280, 720);
        Input::FeedPointerMove(0, {12.5f, 22});
        Input::FeedKey(KeyCode::Escape, true);
        step(0.02, 1280, 720);
        // Nothing is fed here, yet the finger is still down. The replay must show the same held
        // touch with no event to cause it.
        step(0.02, 800, 600);
        Input::FeedPointerUp(0, {12.5f, 22});
        Input::FeedKey(KeyCode::Escape, false);
        step(0.02, 800, 600);
        recorder.Close();
        EXPECT_EQ(recorder.framesWritten(), 4);
    }
    std::string error;
    auto recording = InputRecording::Load(path.string(), &error);
    // Removed before the assertions, so a failed load does not leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(recording) << error;
    ASSERT_TRUE(recording->complete);
    ASSERT_EQ(recording->frames.size(), 4u);
    EXPECT_EQ(recording->frames[1].dt, 0.02);
    EXPECT_EQ(recording->frames[2].width, 800) << "the size is kept in the frame it changed";
    // Frame 4 was also 800 wide, and a width of 0 means the size did not change.
    EXPECT_EQ(recording->frames[3].width, 0);

    rt::testing::World world;
    rt::InputReplayer replayer(*recording);
    bool escapeSeen = false;
    for (int64_t f = 1; f <= 4; ++f) {
        // Reset on each pass, so the 800 seen in frame 3 can only have come from the replayer.
        int w = 1280, h = 720;
        EXPECT_EQ(replayer.BeginFrame(f, &w, &h), recording->frames[static_cast<size_t>(f - 1)].dt);
        if (f == 3) {
            EXPECT_EQ(w, 800);
        }
        // Fed after the replayer began the frame. If it got through, there would be one touch too
        // many and the size check below would fail.
        Input::FeedPointerDown(5, {400, 400});  // a bot's tap: not in the recording
        world.Step();
        // Gathered over the frames, because the key goes down in frame 2 alone.
        escapeSeen |= Input::GetKeyDown(KeyCode::Escape);
        const auto& touches = Input::touches();
        const auto& recorded = seen[static_cast<size_t>(f - 1)];
        ASSERT_EQ(touches.size(), recorded.size()) << "frame " << f;
        for (size_t i = 0; i < touches.size(); ++i) {
            EXPECT_EQ(touches[i].fingerId, recorded[i].fingerId);
            EXPECT_EQ(touches[i].position, recorded[i].position);
            EXPECT_EQ(touches[i].phase, recorded[i].phase);
        }
    }
    EXPECT_TRUE(escapeSeen);
}
