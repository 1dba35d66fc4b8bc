// The game in a real window: a player clicks start and reaches the counter.
#include "tests/game/menus/WindowHarness.h"

namespace {

using namespace sushi::window;

constexpr Rgb kStartSky{0x2f, 0x4b, 0x7c};
constexpr Rgb kStartButton{0xe8, 0x55, 0x3f};

// The start button: a large patch of its red (a few small red things elsewhere do not count).
std::optional<std::pair<int, int>> StartButton(const Screen& s) { return s.Find(kStartButton, 5000); }

class WindowTest : public XDisplayTest {
protected:
    void SetUp() override {
        const auto missing = MissingXTool();
        ASSERT_FALSE(missing) << *missing << " is missing: scripts/install-deps installs xvfb, xdotool and x11-apps";
        StartDisplay();
    }
};

TEST_F(WindowTest, APlayerClicksStartAndTheWindowShowsTheCounter) {
    dataDir = dir / "data";
    fs::create_directories(dataDir);
    // A long frame budget only as a last resort: the test ends the game itself.
    game.emplace(std::vector<std::string>{SUSHI_GAME_EXE, "--data-dir", dataDir.string(), "--screen", "1280x720", "--frames",
                                          "360000", "--seed", "5"},
                 std::vector<std::string>{"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}, dir / "game.log");
    ASSERT_TRUE(game->started());

    // The start screen after the splash and the first download, as the X screen shows it.
    std::optional<Screen> screen;
    ASSERT_TRUE(Within(90, [&] {
        if (!game->Running()) return true;
        screen = Capture();
        return screen && screen->Share(0, 0, screen->width / 4, 60, kStartSky) > 0.8 && StartButton(*screen);
    }, 250)) << ReadAll(dir / "game.log");
    ASSERT_TRUE(game->Running()) << "the game ended early:\n" << ReadAll(dir / "game.log");
    EXPECT_TRUE(SceneLoaded("Start"));
    // Beside the title that stays at the top.
    EXPECT_GT(screen->Share(0, 0, screen->width / 4, 60, kStartSky), 0.8) << "the sky of the start screen fills the top";

    // Click the start button where the screen shows it; a person clicks again if nothing happens.
    ASSERT_TRUE(Within(60, [&] {
        if (SceneLoaded("Counter")) return true;
        auto now = Capture();
        if (now)
            if (auto at = StartButton(*now)) Click(at->first, at->second);
        return Within(3, [&] { return SceneLoaded("Counter"); });
    }, 0)) << ReadAll(dir / "game.log");

    // The window no longer shows the start screen: the counter has replaced it.
    ASSERT_TRUE(Within(30, [&] {
        screen = Capture();
        return screen && !StartButton(*screen) && screen->Share(0, 0, screen->width / 4, 60, kStartSky) < 0.2;
    }, 250));
    EXPECT_TRUE(game->Running());
}

}  // namespace
