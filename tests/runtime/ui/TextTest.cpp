/*
 * Checks how text becomes positioned lines and glyphs, and then quads on the screen. Expected
 * positions and sizes are mostly computed from the fonts' own metrics, so few numbers are tied to
 * one face. The TextLayout tests lay text out directly, with no engine running; some go through
 * Build and compare the UTF-8 lines that Lines reads back. The Text tests need a World before
 * their TextScene, and most step a frame before they read the UI system's draw list, because the
 * list is filled during a step.
 */
#include <gtest/gtest.h>

#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/ContentSizeFitter.h"
#include "runtime/ui/Font.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UISystem.h"
#include "runtime/ui/Utf8.h"
#include "tests/runtime/ui/UiFixture.h"
#include "tests/support/World.h"

namespace {

using rt::Vec2;

// The result of Get is dereferenced at once, here and in Cjk, so both faces must be available
// wherever these tests run.
rt::Font& Latin() { return *rt::Font::Get("DejaVuSans"); }
rt::Font& Cjk() { return *rt::Font::Get("NotoSansCJK-JP"); }

// Sums plain advances, without kerning, and takes a character from the CJK face only when the
// Latin one lacks it, the same two faces that Build passes on. The default size has to stay equal
// to the font size in Build, or the widths chosen for the cases no longer match the layout.
float Width(std::u32string_view s, float size = 20) {
    float w = 0;
    for (char32_t c : s) {
        rt::Font& f = Latin().HasGlyph(c) ? Latin() : Cjk();
        w += f.Advance(f.GlyphIndex(c), size);
    }
    return w;
}

// The text of each kept line, trailing spaces dropped.
std::vector<std::string> Lines(const rt::TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& line : layout.lines) {
        std::u32string s;
        // A line holds no glyphs of its own, only a range in the layout's shared glyph array, so
        // the index has to start at firstGlyph.
        for (int i = 0; i < line.glyphCount; ++i) s += layout.glyphs[size_t(line.firstGlyph + i)].codePoint;
        while (!s.empty() && s.back() == U' ') s.pop_back();
        out.push_back(rt::EncodeUtf8(s));
    }
    return out;
}

// Lays text out with only the width as a limit: truncation is off, so no line goes missing because
// of the height.
rt::TextLayout Build(std::u32string_view text, float width, bool wrap = true) {
    rt::TextSettings s;
    s.fontSize = 20;
    s.wrap = wrap;
    s.truncate = false;
    s.rect = {0, 0, width, 1000};
    return rt::TextLayout::Build(text, &Latin(), &Cjk(), s);
}

TEST(TextLayout, BreaksLinesAtSpacesHardBreaksAndBetweenCjkCharacters) {
    struct Case {
        const char* what;
        std::u32string text;
        float width;
        bool wrap;
        std::vector<std::string> lines;
    };
    // The extra unit absorbs rounding in the summed advances, yet is far too little for another
    // word.
    const float sevenLetters = Width(U"aaa bbb") + 1;
    // Lines drops trailing spaces, so these cases show only that no line begins with one. In the
    // hard break case "\r\n" counts as one break and the "\n" after it makes the empty third line.
    // In the punctuation case three characters fit, but the full stop would then open the second
    // line, so が moves down with it and the first line keeps just two.
    const Case cases[] = {
        {"fits on one line", U"aaa bbb", sevenLetters, true, {"aaa bbb"}},
        {"breaks at the last space that fits", U"aaa bbb ccc", sevenLetters, true, {"aaa bbb", "ccc"}},
        {"a space at the edge starts no line", U"aaa bbb ccc", Width(U"aaa bbb") + 0.5f * Width(U" "), true,
         {"aaa bbb", "ccc"}},
        {"several spaces between words vanish at a break", U"aaa    aaa", Width(U"aaa") + 1, true, {"aaa", "aaa"}},
        {"hard breaks always break", U"a\nb\r\n\nc", 1000, true, {"a", "b", "", "c"}},
        {"a word wider than the line breaks inside", U"abcdefgh", Width(U"abcd") + 1, true, {"abcd", "efgh"}},
        {"overflow never wraps", U"aaa bbb ccc", sevenLetters, false, {"aaa bbb ccc"}},
        {"overflow keeps hard breaks", U"aaa\nbbb", 10, false, {"aaa", "bbb"}},
        {"Japanese breaks between characters", U"すしがすき", Width(U"すしが") + 1, true, {"すしが", "すき"}},
        {"closing punctuation never starts a line", U"すしが。すき", Width(U"すしが") + 1, true, {"すし", "が。す", "き"}},
        {"empty text is one empty line", U"", 100, true, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Lines(Build(c.text, c.width, c.wrap)), c.lines);
    }
}

TEST(TextLayout, AlignsTheBlockInTheRectangle) {
    rt::Font& f = Latin();
    const float asc = f.Ascent(20), desc = f.Descent(20), step = f.LineHeight(20);
    const float w = Width(U"Hi");
    // Spans -100 to 100 across and -50 to 50 upwards, centred on the origin, so the centred cases
    // reduce to half the text's size.
    const rt::UIRect rect{-100, -50, 200, 100};
    struct Case {
        rt::TextAnchor anchor;
        float x, baseline;  // of the first of two lines
    };
    // From the top of the first line to the bottom of the second: one full line, asc - desc, plus
    // one step between baselines. The descent is negative, hence the subtraction.
    const float twoLines = asc - desc + step;
    // Each baseline is the top of the block minus the ascent. The top is 50 for the upper anchors,
    // twoLines / 2 for the middle ones, and -50 + twoLines for the lower ones, whose block stands
    // on the bottom edge.
    const Case cases[] = {
        {rt::TextAnchor::UpperLeft, -100, 50 - asc},
        {rt::TextAnchor::UpperCenter, -w / 2, 50 - asc},
        {rt::TextAnchor::UpperRight, 100 - w, 50 - asc},
        {rt::TextAnchor::MiddleLeft, -100, twoLines / 2 - asc},
        {rt::TextAnchor::MiddleCenter, -w / 2, twoLines / 2 - asc},
        {rt::TextAnchor::LowerRight, 100 - w, -50 + twoLines - asc},
        {rt::TextAnchor::LowerCenter, -w / 2, -50 + twoLines - asc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        rt::TextSettings s;
        s.fontSize = 20;
        s.alignment = c.anchor;
        s.rect = rect;
        // The two spaces before the break would move the right-aligned and centred lines to the
        // left if they counted. The expected w has no kerning in it, so another sample text must
        // also use a pair the face leaves alone.
        auto layout = rt::TextLayout::Build(U"Hi  \nHi", &f, nullptr, s);
        ASSERT_EQ(layout.lines.size(), 2u);
        EXPECT_NEAR(layout.lines[0].x, c.x, 1e-3) << "trailing spaces do not shift the line";
        EXPECT_NEAR(layout.lines[0].baseline, c.baseline, 1e-3);
        EXPECT_NEAR(layout.lines[1].baseline, c.baseline - step, 1e-3);
        EXPECT_NEAR(layout.glyphs[0].x, c.x, 1e-3);
        EXPECT_NEAR(layout.height, twoLines, 1e-3);
    }
}

TEST(TextLayout, TruncationKeepsOnlyWholeLinesThatFit) {
    rt::Font& f = Latin();
    const float asc = f.Ascent(20), desc = f.Descent(20), step = f.LineHeight(20) * 1.5f;
    struct Case {
        float height;
        bool truncate;
        size_t lines;
    };
    // Three lines need one line's height plus two steps. Half a unit less loses the third line,
    // and less than one line's height leaves none. With truncation off even a height of 1 keeps
    // all three.
    const Case cases[] = {
        {asc - desc + 2 * step, true, 3},
        {asc - desc + 2 * step - 0.5f, true, 2},
        {asc - desc - 0.5f, true, 0},
        {1, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        rt::TextSettings s;
        s.fontSize = 20;
        s.lineSpacing = 1.5f;
        s.truncate = c.truncate;
        s.rect = {0, 0, 500, c.height};
        auto layout = rt::TextLayout::Build(U"one\ntwo\nthree", &f, nullptr, s);
        EXPECT_EQ(layout.lines.size(), c.lines);
        // The total counts the lines before truncation, so it stays 3 even when none is kept.
        EXPECT_EQ(layout.totalLines, 3);
        // Glyphs of dropped lines must be gone as well, not just their line records.
        for (const auto& pg : layout.glyphs) EXPECT_LT(pg.line, static_cast<int>(c.lines));
    }
}

// Create it after a World, whose engine its objects belong to. The canvas has to stay the first
// member, since the label's initializer uses it and members are initialized in order of
// declaration.
struct TextScene {
    rt::GameObject* canvas = uitest::MakeCanvas();
    rt::Text* text = uitest::MakeRect(canvas, "label", {0, 0}, {300, 60})->AddComponent<rt::Text>();
};

// Pairs the face kerns sit closer than their advances add up to; a space between them, or a
// glyph from another face, breaks the pair.
TEST(TextLayout, KernsPairsOfOneFace) {
    rt::Font& f = Latin();
    struct Case {
        std::u32string_view text;
        bool tighter;
    };
    // "A寿" takes its second glyph from the fallback face, while "HH" stays in one face but has no
    // kerning to apply.
    for (const Case& c : {Case{U"AV", true}, Case{U"To", true}, Case{U"Wa", true}, Case{U"A V", false}, Case{U"A寿", false},
                          Case{U"HH", false}}) {
        SCOPED_TRACE(rt::EncodeUtf8(std::u32string(c.text)));
        const rt::TextLayout layout = Build(c.text, 1000, false);
        ASSERT_EQ(layout.lines.size(), 1u);
        const float plain = Width(c.text);
        if (c.tighter) {
            // The margin of half a unit rules out a difference that is only rounding.
            EXPECT_LT(layout.lines[0].width, plain - 0.5f);
            // The second glyph's pen moved by the first's advance plus the pair's kerning.
            const auto& g = layout.glyphs;
            EXPECT_NEAR(g[1].x - g[0].x, f.Advance(g[0].glyph, 20) + f.Kerning(g[0].glyph, g[1].glyph, 20), 1e-3f);
        } else {
            EXPECT_NEAR(layout.lines[0].width, plain, 1e-3f);
        }
    }
}

TEST(Text, DrawsOneAtlasQuadPerVisibleGlyphInsideItsRectangle) {
    rt::testing::World world;
    TextScene ui;
    ui.text->SetText("Sushi bar");
    ui.text->fontSize = 30;
    ui.text->color = rt::Color{1, 0, 0, 1};
    world.Step();
    const auto& quads = rt::UISystem::Get().drawList.quads();
    ASSERT_EQ(quads.size(), 8u) << "the space draws nothing";
    // The label's rectangle is 300 x 60 at the centre of the 1280 x 720 screen.
    const rt::UIRect screenRect{490, 330, 300, 60};
    const auto& pages = rt::Font::Get("DejaVuSans")->atlasPages();
    float lastX = 0;
    for (const auto& q : quads) {
        EXPECT_TRUE(q.alphaTexture);
        EXPECT_TRUE(std::find_if(pages.begin(), pages.end(), [&](auto& p) { return p.get() == q.texture; }) !=
                    pages.end());
        EXPECT_EQ(q.color.g, 0);
        for (auto c : q.corners) EXPECT_TRUE(screenRect.Contains(c)) << c.x << "," << c.y;
        EXPECT_GT(q.corners[0].x, lastX) << "left to right";
        lastX = q.corners[0].x;
    }
    // Empty text has to clear the quads of the frame before, so the list is fetched again after
    // the step.
    ui.text->SetText("");
    world.Step();
    EXPECT_TRUE(rt::UISystem::Get().drawList.quads().empty());
}

// Under a canvas scale the glyphs are rasterized at their size on screen, not stretched.
TEST(Text, RasterizesAtTheScaleOfTheCanvas) {
    rt::testing::World world;
    TextScene ui;
    auto* scaler = ui.canvas->AddComponent<rt::CanvasScaler>();
    scaler->scaleFactor = 2;
    ui.text->SetText("H");
    ui.text->fontSize = 20;
    world.Step();
    const auto& quads = rt::UISystem::Get().drawList.quads();
    ASSERT_EQ(quads.size(), 1u);
    const auto& q = quads[0];
    float screenHeight = q.corners[1].y - q.corners[0].y;
    auto* page = static_cast<const rt::PixelTexture*>(q.texture);
    // The quad's share of the page in v, times the page height, is the number of texel rows it
    // shows. A glyph rasterized at 20 and stretched would cover about twice as many pixels as
    // texels.
    float texels = (q.uv.w - q.uv.y) * static_cast<float>(page->height());
    EXPECT_NEAR(screenHeight, texels, 0.5f);
    // Scale 2 times font size 20 times 0.73 gives 29.2 pixels, give or take 2.
    EXPECT_NEAR(screenHeight, 2 * 20 * 0.73f, 2) << "a capital is about 0.73 em";
}

TEST(Text, PreferredSizeFollowsTheTextAndSizesAFitter) {
    rt::testing::World world;
    TextScene ui;
    ui.text->fontSize = 20;
    ui.text->SetText("aaa bbb ccc");
    rt::Font& f = Latin();
    // No frame has run yet: the preferred size is measured on demand from the current text and
    // settings.
    Vec2 pref = ui.text->PreferredSize();
    EXPECT_NEAR(pref.x, Width(U"aaa bbb ccc"), 1e-3);
    EXPECT_NEAR(pref.y, f.Ascent(20) - f.Descent(20), 1e-3);

    // This local does not hide the namespace in names such as rt::FitMode, because a name before
    // :: is looked up only among namespaces, types and templates.
    auto* rt = ui.text->rectTransform();
    // "ccc" no longer fits and wraps, which adds one line height. The height of 10 is less than a
    // single line and must not matter.
    rt->set_sizeDelta({Width(U"aaa bbb") + 1, 10});
    EXPECT_NEAR(ui.text->PreferredSize().y, f.Ascent(20) - f.Descent(20) + f.LineHeight(20), 1e-3)
        << "wrapped at the current width, whatever the height";
    ui.text->horizontalOverflow = rt::HorizontalWrapMode::Overflow;
    EXPECT_NEAR(ui.text->PreferredSize().y, f.Ascent(20) - f.Descent(20), 1e-3);

    auto* fitter = ui.text->gameObject()->AddComponent<rt::ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = rt::FitMode::PreferredSize;
    ui.text->SetText("Hello, world");
    // The fitter resizes the rectangle during the step, replacing the narrow size set above.
    world.Step();
    EXPECT_NEAR(rt->rect().width, Width(U"Hello, world"), 1e-3);
    EXPECT_NEAR(rt->rect().height, f.Ascent(20) - f.Descent(20), 1e-3);
}

TEST(Text, UnknownFontFallsBackToTheDefaultAndBadTextStillDraws) {
    rt::testing::World world;
    TextScene ui;
    ui.text->font = "NoSuchFace";
    // The literal is split because a hex escape takes in every hex digit that follows, and B is
    // one.
    ui.text->SetText("A\xFF" "B");
    world.Step();
    // One quad each for A, the mark and B, all drawn in the fallback font.
    EXPECT_EQ(rt::UISystem::Get().drawList.quads().size(), 3u) << "the bad byte shows as a replacement mark";
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "NoSuchFace"));
}

}  // namespace
