/*
 * Checks where row and column layout groups put three children, one table case at a time, each in
 * its own World. The group and its children are set up first, and a single step then runs the
 * layout before corners and sizes are read. A fourth child opts out of the layout and must leave
 * the results unchanged.
 */
#include <gtest/gtest.h>

#include "runtime/ui/HorizontalLayoutGroup.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/VerticalLayoutGroup.h"
#include "tests/runtime/ui/UiFixture.h"
#include "tests/support/World.h"

using rt::Vec2;

// A 400 × 100 row (or 100 × 400 column) centred on the screen; its top-left is (440, 410)
// for the row. Children are 50 × 40 unless the group sizes them.
TEST(LayoutGroups, PlaceChildrenByPaddingSpacingAndAlignment) {
    struct Case {
        const char* what;
        bool vertical;
        rt::TextAnchor align;
        bool control, expand;
        std::vector<float> xs;  // left edges (row) or top edges from the group's top (column)
        float w0;               // first child's width (row) or height (column)
    };
    // In a row, 370 of the 400 pixels remain after padding, and three children with two gaps take
    // 170. Centring shifts by half the spare 200, giving 440 + 10 + 100 = 550. When expanded, each
    // child gets (370 - 20) / 3 = 116.667. In the column, 380 - 140 leaves 240, so the bottom case
    // starts at 5 + 240 = 245.
    const Case cases[] = {
        {"row, upper left", false, rt::TextAnchor::UpperLeft, false, false, {450, 510, 570}, 50},
        {"row, centred", false, rt::TextAnchor::MiddleCenter, false, false, {550, 610, 670}, 50},
        {"row, right", false, rt::TextAnchor::UpperRight, false, false, {650, 710, 770}, 50},
        {"row, sized and expanded", false, rt::TextAnchor::UpperLeft, true, true, {450, 576.667f, 703.333f}, 116.667f},
        {"column, top", true, rt::TextAnchor::UpperLeft, false, false, {5, 55, 105}, 40},
        {"column, bottom", true, rt::TextAnchor::LowerLeft, false, false, {245, 295, 345}, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        auto* canvas = uitest::MakeCanvas();
        auto* box = uitest::MakeRect(canvas, "box", {0, 0}, c.vertical ? Vec2(100, 400) : Vec2(400, 100));
        rt::LayoutGroup* g = c.vertical ? static_cast<rt::LayoutGroup*>(box->AddComponent<rt::VerticalLayoutGroup>())
                                        : box->AddComponent<rt::HorizontalLayoutGroup>();
        g->paddingLeft = 10;
        g->paddingRight = 20;
        g->paddingTop = 5;
        g->paddingBottom = 15;
        g->spacing = 10;
        g->childAlignment = c.align;
        g->childControlWidth = g->childControlHeight = c.control;
        g->childForceExpandWidth = g->childForceExpandHeight = c.expand;
        std::vector<rt::RectTransform*> kids;
        for (int i = 0; i < 3; ++i) {
            auto* k = uitest::MakeRect(box, "k" + std::to_string(i), {0, 0}, {50, 40});
            auto* le = k->AddComponent<rt::LayoutElement>();
            le->preferredWidth = 50;
            le->preferredHeight = 40;
            kids.push_back(k->GetComponent<rt::RectTransform>());
        }
        // If this child were counted, it would add its own size and one more gap to the preferred
        // size, and shift the centred, right and bottom cases.
        uitest::MakeRect(box, "ignored", {0, 0}, {50, 40})->AddComponent<rt::LayoutElement>()->ignoreLayout = true;
        world.Step();
        for (int i = 0; i < 3; ++i) {
            auto corners = kids[static_cast<size_t>(i)]->GetWorldCorners();
            // Screen y grows upwards and the column's top is at 360 + 200 = 560, so subtracting
            // the top-left corner gives the distance from the top.
            if (c.vertical)
                EXPECT_NEAR(560 - corners[1].y, c.xs[static_cast<size_t>(i)], 1e-2) << i;
            else
                EXPECT_NEAR(corners[0].x, c.xs[static_cast<size_t>(i)], 1e-2) << i;
        }
        auto r = kids[0]->rect();
        EXPECT_NEAR(c.vertical ? r.height : r.width, c.w0, 1e-2);
        // Axis 0 is width and 1 is height. Padding, children and two gaps give 200 for the row and
        // 160 for the column, whatever the box's real size.
        EXPECT_NEAR(g->PreferredSize(c.vertical ? 1 : 0), c.vertical ? 5 + 15 + 3 * 40 + 20 : 10 + 20 + 3 * 50 + 20, 1e-3);
    }
}
