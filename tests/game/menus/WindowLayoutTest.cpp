// The counter's kitchen menu in a real window of 4:3, 16:9 and 21:9, as the X screen shows it:
// each button whole, side by side with a gap, all on screen.
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "tests/game/menus/WindowHarness.h"

namespace {

using namespace sushi::window;

struct Patch {
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;  // bounds, inclusive
    int columns = 0;                       // columns showing the face colour: the part not covered
    int width() const { return x1 - x0 + 1; }
};

// Where a button's face colour shows in the rows [top, bottom), and how much of it is uncovered:
// the widest run of columns that show the colour (the icons on the buttons have plates and
// toppings of like colours, but only in small patches).
std::optional<Patch> FindPatch(const Screen& s, Rgb c, int top, int bottom, int tolerance = 12) {
    auto near = [&](Rgb p) {
        return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
    };
    std::vector<int> hits(static_cast<size_t>(s.width), 0);
    int total = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < s.width; ++x)
            if (near(s.At(x, y))) ++hits[static_cast<size_t>(x)], ++total;
    if (total < 500) return std::nullopt;
    constexpr int kShows = 6;  // pixels in a column
    int bestX0 = 0, bestX1 = -1;
    for (int x = 0; x < s.width;) {
        if (hits[static_cast<size_t>(x)] < kShows) {
            ++x;
            continue;
        }
        int end = x;
        for (int k = x; k < s.width && k <= end + 3; ++k)  // a glyph's stem may hide a column or two
            if (hits[static_cast<size_t>(k)] >= kShows) end = k;
        if (end - x > bestX1 - bestX0) bestX0 = x, bestX1 = end;
        x = end + 1;
    }
    Patch p{bestX0, bestX1, s.height, -1, 0};
    for (int y = top; y < bottom; ++y)
        for (int x = p.x0; x <= p.x1; ++x)
            if (near(s.At(x, y))) p.y0 = std::min(p.y0, y), p.y1 = std::max(p.y1, y);
    // The icon and label cover most of a column; the face shows above and below them.
    for (int x = p.x0; x <= p.x1; ++x) p.columns += hits[static_cast<size_t>(x)] >= kShows;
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
    // The faces of the nigiri, gunkan and maki buttons (blue, red and green button pictures); the red
    // is kept apart from the start button's, which the window test looks for.
    const Rgb colours[] = {{0x3d, 0x7f, 0xd0}, {0xc6, 0x3d, 0x32}, {0x4c, 0xaf, 0x50}};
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
                                           Size{"TwentyOneNine", 1680, 720}, Size{"TwentyOneNineWide", 2560, 1080}),
                         [](const ::testing::TestParamInfo<Size>& i) { return std::string(i.param.what); });

}  // namespace
