// The counter's kitchen menu in a real window of 4:3, 16:9 and 21:9, as the X screen shows it:
// each button whole, side by side with a gap, all on screen.
#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "tests/game/menus/WindowHarness.h"

namespace {

using namespace sushi::window;

struct Patch {
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;  // bounds, inclusive
    int columns = 0;                       // columns mostly of the colour: the part not covered
    int width() const { return x1 - x0 + 1; }
};

// Where a button's colour shows in the rows [top, bottom), and how much of it is uncovered.
std::optional<Patch> FindPatch(const Screen& s, Rgb c, int top, int bottom, int tolerance = 30) {
    auto near = [&](Rgb p) {
        return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
    };
    Patch p{s.width, -1, s.height, -1, 0};
    int hits = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < s.width; ++x)
            if (near(s.At(x, y))) {
                p.x0 = std::min(p.x0, x), p.x1 = std::max(p.x1, x), p.y0 = std::min(p.y0, y), p.y1 = std::max(p.y1, y);
                ++hits;
            }
    if (hits < 500) return std::nullopt;
    for (int x = p.x0; x <= p.x1; ++x) {
        int n = 0;
        for (int y = p.y0; y <= p.y1; ++y) n += near(s.At(x, y));
        p.columns += n * 10 >= (p.y1 - p.y0 + 1) * 3;
    }
    return p;
}

struct Size {
    const char* what;
    int width, height;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class WindowLayout : public XDisplayTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        if (auto missing = MissingXTool()) GTEST_SKIP() << "no window to test in: " << *missing << " is missing";
        StartDisplay(GetParam().width, GetParam().height);
    }
};

TEST_P(WindowLayout, TheKitchenButtonsStandWholeSideBySide) {
    const Size size = GetParam();
    dataDir = dir / "data";
    fs::create_directories(dataDir);
    const std::string screen = std::to_string(size.width) + "x" + std::to_string(size.height);
    game.emplace(std::vector<std::string>{SUSHI_GAME_EXE, "--data-dir", dataDir.string(), "--counter", "--screen", screen,
                                          "--frames", "360000", "--seed", "5"},
                 std::vector<std::string>{"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                 dir / "game.log");
    ASSERT_TRUE(game->started());

    // The menu comes in with the first order, low on the screen.
    const Rgb colours[] = {{0x2f, 0x5f, 0xa8}, {0xb8, 0x40, 0x2f}, {0x3e, 0x7d, 0x3a}};  // nigiri, gunkan, maki
    const int top = size.height * 65 / 100;
    std::optional<Patch> found[3];
    std::optional<int> last;
    ASSERT_TRUE(Within(90, [&] {
        if (!game->Running()) return true;
        auto shot = Capture();
        if (!shot) return false;
        for (int i = 0; i < 3; ++i) found[i] = FindPatch(*shot, colours[i], top, shot->height);
        // Settled: the same place twice running (the menu slides in).
        const bool all = found[0] && found[1] && found[2];
        const bool settled = all && last == found[0]->x0 + found[2]->x1 * 10000;
        last = all ? std::optional<int>(found[0]->x0 + found[2]->x1 * 10000) : std::nullopt;
        return settled;
    }, 300)) << ReadAll(dir / "game.log");
    ASSERT_TRUE(game->Running()) << "the game ended early:\n" << ReadAll(dir / "game.log");

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Patch& p = *found[i];
        EXPECT_GE(p.x0, 0);
        EXPECT_LT(p.x1, size.width);
        EXPECT_LT(p.y1, size.height);
        // Whole: as wide as the others and uncovered.
        EXPECT_NEAR(p.width(), found[0]->width(), 3);
        EXPECT_GE(p.columns, p.width() - 3) << "part of the button is covered";
        if (i > 0) {
            EXPECT_GT(p.x0, found[i - 1]->x1 + 1) << "no gap between buttons " << i - 1 << " and " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowLayout,
                         ::testing::Values(Size{"FourThree", 960, 720}, Size{"SixteenNine", 1280, 720},
                                           Size{"TwentyOneNine", 1680, 720}),
                         [](const ::testing::TestParamInfo<Size>& i) { return std::string(i.param.what); });

}  // namespace
