/*
 * Drives a scroll view and a page view with fed or scripted touches and checks where the content
 * ends up. Each test builds its own fixture, which creates the world and the objects and steps
 * once. The test then feeds input, steps frames, and reads the content's position, the velocity or
 * a log of signals, so a check without a step in between would still see the old state. The
 * content's x is 0 at its left end and falls as the view moves right, down to -800 for 1200 units
 * in a view of 400.
 */
#include <gtest/gtest.h>

#include "runtime/input/Input.h"
#include "runtime/input/InputScript.h"
#include "runtime/ui/PageView.h"
#include "runtime/ui/RectMask2D.h"
#include "runtime/ui/ScrollRect.h"
#include "tests/runtime/ui/UiFixture.h"
#include "tests/support/World.h"

using rt::Input;
using rt::InputScript;
using rt::Vec2;

namespace {

// Script durations are multiples of this, so 4 * kF lasts as long as four steps of the world.
constexpr double kF = rt::testing::World::kFrame;

// A 400 × 200 view centred on the screen over content 1200 wide, left edges aligned.
struct ScrollFixture {
    // Members are built in the order written, so the world stands before the objects below are
    // created.
    rt::testing::World world;
    rt::GameObject* canvas = uitest::MakeCanvas();
    rt::Image* view = uitest::MakeImage(canvas, "view", {0, 0}, {400, 200});
    rt::ScrollRect* scroll = view->gameObject()->AddComponent<rt::ScrollRect>();
    rt::RectTransform* content = nullptr;

    explicit ScrollFixture(float contentWidth = 1200) {
        view->gameObject()->AddComponent<rt::RectMask2D>();
        content = uitest::MakeRect(view->gameObject(), "content", {0, 0}, {contentWidth, 200})
                      ->GetComponent<rt::RectTransform>();
        // With anchors and pivot on the left edge, anchoredPosition().x is the offset between the
        // left edges of content and view: -40 means the content has moved 40 to the left.
        content->set_anchorMin({0, 0.5f});
        content->set_anchorMax({0, 0.5f});
        content->set_pivot({0, 0.5f});
        content->set_anchoredPosition({0, 0});
        scroll->content = content;
        scroll->vertical = false;
        world.Step();
    }
};

// Sits on the same object as the ScrollRect and writes down each event with its pointer id, so one
// list proves order, count and pointer at once: pointer 2 gives "begin2".
struct DragLog : rt::Behaviour, rt::IBeginDragHandler, rt::IDragHandler, rt::IEndDragHandler {
    std::vector<std::string> events;
    void OnBeginDrag(rt::PointerEventData& e) override { events.push_back("begin" + std::to_string(e.pointerId)); }
    void OnDrag(rt::PointerEventData& e) override { events.push_back("drag" + std::to_string(e.pointerId)); }
    void OnEndDrag(rt::PointerEventData& e) override { events.push_back("end" + std::to_string(e.pointerId)); }
};

}  // namespace

TEST(ScrollRectDrag, DragEventsCarryThePointerAndWaitForTheThreshold) {
    ScrollFixture f;
    auto* log = f.view->gameObject()->AddComponent<DragLog>();
    Input::FeedPointerDown(2, {640, 360});
    f.world.Step();
    Input::FeedPointerMove(2, {645, 360});  // below the 10-pixel threshold
    f.world.Step();
    EXPECT_TRUE(log->events.empty());
    // 620 is 20 pixels from the press at 640, so the drag begins here. Movement counts from this
    // point and not from the press: 580 - 620 = -40.
    Input::FeedPointerMove(2, {620, 360});
    f.world.Step();
    Input::FeedPointerMove(2, {580, 360});
    f.world.Step();
    EXPECT_NEAR(f.content->anchoredPosition().x, -40, 1e-3) << "the content follows the finger from where the drag began";
    Input::FeedPointerUp(2, {580, 360});
    f.world.Step();
    EXPECT_EQ(log->events, (std::vector<std::string>{"begin2", "drag2", "drag2", "end2"}));
}

TEST(ScrollRectDrag, FlickKeepsMovingAndSlowsDownUntilStopped) {
    ScrollFixture f;
    // 200 pixels in 4 frames is 50 a frame. The 6 steps cover the drag and its release, so the
    // velocity read below is what the flick left behind.
    Input::Play(InputScript().Drag({800, 360}, {600, 360}, 4 * kF, 0));
    f.world.Step(6);
    float afterRelease = f.content->anchoredPosition().x;
    float v0 = f.scroll->velocity().x;
    EXPECT_LT(v0, -100) << "a flick leaves the content moving";
    f.world.Step(10);
    EXPECT_LT(f.content->anchoredPosition().x, afterRelease);
    // The velocity is negative, so slowing down makes it greater.
    EXPECT_GT(f.scroll->velocity().x, v0) << "and it slows down";
    f.scroll->StopMovement();
    float stopped = f.content->anchoredPosition().x;
    f.world.Step(5);
    EXPECT_FLOAT_EQ(f.content->anchoredPosition().x, stopped);
    // A new press stops a moving view too.
    f.scroll->set_velocity({-500, 0});
    f.world.Step(2);
    Input::FeedPointerDown(0, {640, 360});
    f.world.Step();
    EXPECT_EQ(f.scroll->velocity(), Vec2(0, 0));
}

TEST(ScrollRectBounds, ClampedNeverPassesTheEndsAndElasticSpringsBack) {
    for (auto type : {rt::MovementType::Clamped, rt::MovementType::Elastic}) {
        SCOPED_TRACE(static_cast<int>(type));
        ScrollFixture f;
        f.scroll->movementType = type;
        // Dragging right at the left end pulls the content past its edge.
        Input::FeedPointerDown(0, {640, 360});
        f.world.Step();
        Input::FeedPointerMove(0, {700, 360});
        f.world.Step();
        // The drag began at 700, so this move pulls 100 pixels past the left end. Clamped holds
        // the content at 0; Elastic lets it follow, but by less than the full 100.
        Input::FeedPointerMove(0, {800, 360});
        f.world.Step();
        float during = f.content->anchoredPosition().x;
        if (type == rt::MovementType::Clamped) {
            EXPECT_FLOAT_EQ(during, 0);
        } else {
            EXPECT_GT(during, 0);
            EXPECT_LT(during, 100) << "with resistance";
        }
        Input::FeedPointerUp(0, {800, 360});
        // Gives the elastic spring time to bring the content back; the clamped one is at its end
        // already.
        f.world.Step(60);
        EXPECT_NEAR(f.content->anchoredPosition().x, 0, 0.5);
    }
}

TEST(ScrollRectBounds, NormalizedPositionMapsTheEnds) {
    ScrollFixture f;
    EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), 0, 1e-4);
    // The hidden width is 1200 - 400 = 800, so 1 maps to -800 and 0.5 to -400.
    f.scroll->set_horizontalNormalizedPosition(1);
    EXPECT_NEAR(f.content->anchoredPosition().x, -800, 1e-3);
    f.scroll->set_horizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(f.content->anchoredPosition().x, -400, 1e-3);
    EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), 0.5f, 1e-4);
}

namespace {

struct PageFixture : ScrollFixture {
    rt::PageView* pages = nullptr;
    std::vector<std::string> signals;
    // The pages are made 10 x 10, yet the tests expect stops 400 apart, the width of the view. The
    // handlers are added before the step so that the opening "page0" is logged too. They hold
    // `this`, so a fixture must stay where it was built.
    PageFixture() : ScrollFixture(400) {
        for (int i = 0; i < 3; ++i) uitest::MakeImage(content->gameObject(), "page" + std::to_string(i), {0, 0}, {10, 10});
        pages = view->gameObject()->AddComponent<rt::PageView>();
        pages->onSelectionChangeStart.Add([this] { signals.push_back("start"); });
        pages->onPageChanged.Add([this](int p) { signals.push_back("page" + std::to_string(p)); });
        pages->onSelectionChangeEnd.Add([this](int p) { signals.push_back("end" + std::to_string(p)); });
        world.Step();
    }
};

}  // namespace

TEST(PageViewSnapping, SlowDragSnapsToTheNearestPage) {
    struct Case { const char* what; float dx; int page; };
    // Half a page is 200, so the two distances lie on either side of the turning point.
    const Case cases[] = {
        {"less than half a page back", -150, 0},
        {"more than half a page", -250, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PageFixture f;
        EXPECT_EQ(f.signals, (std::vector<std::string>{"page0"}));
        // Drops the opening "page0"; otherwise "start" would not be the first entry below.
        f.signals.clear();
        // Slowly, then held still so that no flick remains.
        Input::Play(InputScript().Drag({700, 360}, {700 + c.dx, 360}, 180 * kF, 0));
        f.world.Step(181);
        f.world.Step(90);
        EXPECT_EQ(f.pages->currentPage(), c.page);
        EXPECT_NEAR(f.content->anchoredPosition().x, -400.0f * static_cast<float>(c.page), 1e-3);
        ASSERT_FALSE(f.signals.empty());
        EXPECT_EQ(f.signals.front(), "start");
        EXPECT_EQ(f.signals.back(), "end" + std::to_string(c.page));
    }
}

TEST(PageViewSnapping, FlickTurnsOnePageAndGoToPageMoves) {
    PageFixture f;
    f.signals.clear();
    // 120 pixels is under half a page, so distance alone would lead back to page 0. At 30 pixels a
    // frame it is the speed that turns the page.
    Input::Play(InputScript().Drag({700, 360}, {580, 360}, 4 * kF, 0));
    f.world.Step(90);
    EXPECT_EQ(f.pages->currentPage(), 1) << "a quick short swipe still turns the page";
    EXPECT_EQ(f.signals, (std::vector<std::string>{"start", "page1", "end1"}));
    f.pages->GoToPage(0);
    f.world.Step(90);
    // Clears the log of the way back, so that it holds only the move from page 0 to page 2.
    f.signals.clear();
    f.pages->GoToPage(5);  // beyond the last page: the last page
    f.world.Step(90);
    EXPECT_EQ(f.pages->currentPage(), 2);
    EXPECT_NEAR(f.content->anchoredPosition().x, -800, 1e-3);
    EXPECT_EQ(f.signals, (std::vector<std::string>{"start", "page1", "page2", "end2"})) << "passing page 1 on the way";
}
