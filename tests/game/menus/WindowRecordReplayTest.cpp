// A game played in a real window with real X clicks is recorded, then played back headless
// from the file: the two runs' state-hash logs are the same, frame for frame.
#include "tests/game/menus/WindowHarness.h"

namespace {

using namespace sushi::window;

constexpr Rgb kStartButton{0xe8, 0x55, 0x3f};

class WindowRecordReplayTest : public XDisplayTest {
protected:
    void SetUp() override {
        if (const auto missing = MissingXTool())
            GTEST_SKIP() << "skipped: " << *missing << " is missing (scripts/install-deps installs xvfb, xdotool and x11-apps)";
        StartDisplay(640, 360);
    }
};

TEST_F(WindowRecordReplayTest, AWindowGameClickedThroughXPlaysBackHeadlessToTheSameStates) {
    dataDir = dir / "data";
    fs::create_directories(dataDir);
    const fs::path recording = dir / "window.rec";
    // Real-time frames until the test ends the game as a person closes a window: SIGTERM reaches
    // SDL as a quit, and the game leaves as from its window's close button, closing its file.
    // A small window, so that drawing it costs little on a busy machine.
    game.emplace(std::vector<std::string>{SUSHI_GAME_EXE, "--data-dir", dataDir.string(), "--screen", "640x360", "--frames",
                                          "360000", "--seed", "5", "--record", recording.string(), "--state-hash-log",
                                          (dir / "window.hashes").string(), "--state-hash-every", "5"},
                 std::vector<std::string>{"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}, dir / "game.log");
    ASSERT_TRUE(game->started());

    // Start is clicked where the X screen shows it, again if nothing happens.
    ASSERT_TRUE(Within(120, [&] {
        if (!game->Running() || SceneLoaded("Counter")) return true;
        if (auto now = Capture())
            if (auto at = now->Find(kStartButton, 1200)) Click(at->first, at->second);
        return false;
    }, 250));
    ASSERT_TRUE(game->Running()) << "the game ended early:\n" << ReadAll(dir / "game.log");
    // A moment at the counter, its customer walking in, then the window is closed.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    game->Stop();

    const std::string text = ReadAll(recording);
    ASSERT_TRUE(text.ends_with("\nend\n")) << "the game did not close its recording:\n" << ReadAll(dir / "game.log");
    EXPECT_NE(text.find("\nd 0 "), std::string::npos) << "the X click is in the file";
    EXPECT_EQ(text.find("option autoplay"), std::string::npos) << "no bot: the file's clicks alone play the replay";
    const std::string window = ReadAll(dir / "window.hashes");
    ASSERT_GT(std::count(window.begin(), window.end(), '\n'), 60) << "the start screen and the counter were played";

    Process replay({SUSHI_GAME_EXE, "--replay", recording.string(), "--state-hash-log", (dir / "replay.hashes").string(),
                    "--state-hash-every", "5"},
                   {"DISPLAY=", "ASAN_OPTIONS=detect_leaks=0"}, dir / "replay.log");
    ASSERT_EQ(replay.Wait(300), 0) << ReadAll(dir / "replay.log");
    EXPECT_EQ(ReadAll(dir / "replay.hashes"), window);
}

}  // namespace
