/*
 * Checks how anchors, pivot, offsets and canvas scale turn into screen rectangles. The tests set
 * properties on a RectTransform or a scaler, step the world so the layout is brought up to date,
 * and compare world corners with values worked out by hand. Corner 0 is the bottom-left and corner
 * 2 the top-right, with y growing upwards.
 */
#include <gtest/gtest.h>

#include "runtime/core/Transform.h"
#include "runtime/ui/CanvasScaler.h"
#include "tests/runtime/ui/UiFixture.h"
#include "tests/support/World.h"

using rt::Vec2;

// Screen 1280 × 720, scale 1: the canvas's rectangle is the screen, centred on (640, 360).
TEST(RectTransform, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Vec2 bl, tr;  // expected screen corners
    };
    // The size is added to the span between the anchors. Full stretch with {-40, -20} gives 1240 ×
    // 700, centred from (20, 10) to (1260, 710). Along the top the anchors span no height, so the
    // 80 is the whole height, and the top pivot hangs it from 720 - 10 = 710 down to 630.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335}, {690, 385}},
        {"moved from the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {600, 315}, {700, 365}},
        {"bottom-left corner, pivot at its own corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {20, 10}, {5, 5}, {25, 15}},
        {"top-right anchor, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100}, {1080, 620}, {1280, 720}},
        {"stretched across with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10}, {1260, 710}},
        {"stretched horizontally along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {0, 630}, {1280, 710}},
    };
    rt::testing::World world;
    auto* canvas = uitest::MakeCanvas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* go = rt::GameObject::Create(c.what);
        go->transform()->SetParent(canvas->transform(), false);
        auto* rt = go->AddComponent<rt::RectTransform>();
        rt->set_anchorMin(c.anchorMin);
        rt->set_anchorMax(c.anchorMax);
        rt->set_pivot(c.pivot);
        rt->set_sizeDelta(c.size);
        rt->set_anchoredPosition(c.pos);
        world.Step();
        auto corners = rt->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, c.bl.x, 1e-3);
        EXPECT_NEAR(corners[0].y, c.bl.y, 1e-3);
        EXPECT_NEAR(corners[2].x, c.tr.x, 1e-3);
        EXPECT_NEAR(corners[2].y, c.tr.y, 1e-3);
    }
}

TEST(RectTransform, ChildrenFollowAParentThatResizes) {
    rt::testing::World world;
    auto* canvas = uitest::MakeCanvas();
    auto* panel = uitest::MakeRect(canvas, "panel", {0, 0}, {400, 200});
    auto* child = uitest::MakeRect(panel, "child", {0, 0}, {0, 0})->GetComponent<rt::RectTransform>();
    // Both anchors sit on the parent's top-right corner and the child has no size, so its corners
    // all fall on that point: 640 + 200 = 840 and 360 + 100 = 460.
    child->set_anchorMin({1, 1});
    child->set_anchorMax({1, 1});
    world.Step();
    EXPECT_EQ(Vec2(child->GetWorldCorners()[0]), Vec2(840, 460));
    panel->GetComponent<rt::RectTransform>()->set_sizeDelta({600, 200});
    world.Step();
    // Widening the centred panel by 200 moves its right edge by only 100, and the child follows
    // without being touched.
    EXPECT_EQ(Vec2(child->GetWorldCorners()[0]), Vec2(940, 460));
}

TEST(RectTransform, MovingTheTransformMovesTheAnchoredPosition) {
    rt::testing::World world;
    auto* canvas = uitest::MakeCanvas();
    auto* go = uitest::MakeRect(canvas, "e", {30, 40}, {10, 10});
    auto* rt = go->GetComponent<rt::RectTransform>();
    go->transform()->set_localPosition({35, 40, 0});
    // Read before any step, so the anchored position must follow the transform at once. The step
    // after it shows that layout does not put the old position back.
    EXPECT_EQ(rt->anchoredPosition(), Vec2(35, 40));
    world.Step();
    EXPECT_EQ(Vec2(go->transform()->localPosition()), Vec2(35, 40));
    // Half the size of 10 is taken from the position: 35 - 5 = 30 and 40 - 5 = 35.
    EXPECT_EQ(rt->offsetMin(), Vec2(30, 35));
}

TEST(CanvasScaler, MatchesTheReferenceResolution) {
    struct Case { const char* what; Vec2 screen; Vec2 reference; float match; float scale; };
    // Match 0 uses the width ratio, 1600 / 800 = 2, and match 1 the height ratio, 900 / 600 = 1.5.
    // Halfway, the ratios 4 and 1 combine as a geometric mean, which is 2, where a plain average
    // would give 2.5.
    const Case cases[] = {
        {"width match, twice as wide", {1600, 900}, {800, 600}, 0, 2},
        {"height match", {1600, 900}, {800, 600}, 1, 1.5f},
        {"halfway in log space", {3200, 600}, {800, 600}, 0.5f, 2},
        {"portrait phone on a portrait reference", {1080, 1920}, {750, 1334}, 0, 1.44f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        // The screen size is shared by the Canvas class, so each case sets it before making its
        // canvas.
        rt::Canvas::SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        auto* canvasGo = uitest::MakeCanvas();
        auto* scaler = canvasGo->AddComponent<rt::CanvasScaler>();
        scaler->uiScaleMode = rt::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = c.reference;
        scaler->matchWidthOrHeight = c.match;
        // With no size of its own and anchors at opposite corners, the image matches the canvas
        // rectangle exactly.
        auto* img = uitest::MakeImage(canvasGo, "full", {0, 0}, {0, 0});
        img->rectTransform()->set_anchorMin({0, 0});
        img->rectTransform()->set_anchorMax({1, 1});
        world.Step();
        auto* canvas = canvasGo->GetComponent<rt::Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
        // The canvas is measured in scaled units: a 1600 pixel screen at scale 2 is 800 units
        // wide.
        EXPECT_NEAR(canvas->canvasSize().x * c.scale, c.screen.x, 1e-2);
        // A stretched element covers the whole screen whatever the scale.
        auto corners = img->rectTransform()->GetWorldCorners();
        EXPECT_NEAR(corners[2].x, c.screen.x, 1e-2);
        EXPECT_NEAR(corners[2].y, c.screen.y, 1e-2);
    }
}
