/*
 * Drives an endless looping row of cells with fed pointer events and scroll calls, stepping frames
 * until it rests. Cells carry an unwrapped logical index that may be negative or pass the item
 * count, and sit at that index times the cell width inside a holder; scrolling moves the holder,
 * so a centre at logical index i means a holder x of -i cell widths. The tests read the holder
 * position, the visible cells and the count of cells the source created. Pointer input takes
 * effect in a frame, so each fed event is followed by a step before its result is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runtime/core/ComponentType.h"
#include "runtime/ui/Canvas.h"
#include "tests/game/ui/LoopTableFixture.h"

namespace sushi {
namespace testing {
RT_REGISTER_COMPONENT(ItemCell);
RT_REGISTER_COMPONENT(CountingSource);
}  // namespace testing

namespace {

using sushi::testing::LoopTableFixture;
using State = LoopTableView::State;
using rt::Input;

// The visible cells are contiguous and in logical order, and each shows its wrapped item.
void ExpectOrderedAndWrapped(const LoopTableView& view, int n) {
    auto cells = view.GetVisibleCells();
    for (size_t i = 0; i < cells.size(); ++i) {
        const int logical = cells[i].ItemIndex;
        if (i > 0) {
            EXPECT_EQ(logical, cells[i - 1].ItemIndex + 1) << "no gap and no ghost between cells";
        }
        // In C++ the remainder keeps the sign of the dividend, so n is added and the remainder
        // taken again: for -1 of 8 items, -1 becomes 7. An n of 0 is not allowed here. An empty
        // list of cells passes, so a caller that needs cells must check for them itself.
        EXPECT_EQ(static_cast<sushi::testing::ItemCell*>(cells[i].Cell.get())->item, ((logical % n) + n) % n);
    }
}

TEST(LoopTableView, SlotsCoverTheParentPlusASpareAndAreOdd) {
    struct Case {
        float parentWidth, cellWidth;
        int visible, perSide;
    };
    // 1000 / 220 needs five slots. 880 / 220 is exactly four and goes up to five to stay odd,
    // while 660 / 220 is three and stays. An odd count leaves one centre slot with equal sides: (5
    // - 1) / 2 = 2.
    for (const Case c : {Case{1000, 220, 5, 2}, Case{880, 220, 5, 2}, Case{660, 220, 3, 1}, Case{200, 220, 1, 0}}) {
        SCOPED_TRACE(c.parentWidth);
        LoopTableFixture f(8, c.parentWidth, c.cellWidth);
        EXPECT_EQ(f.view->VisibleItemCount(), c.visible);
        EXPECT_EQ(f.view->NumberOfOneSideItems(), c.perSide);
    }
}

TEST(LoopTableView, FirstBuildIsInOrderAroundTheFirstItemWhateverTheCount) {
    struct Case {
        int items;
        std::vector<int> shown;
    };
    const Case cases[] = {
        // five slots, then a spare on each side once the first frame ran
        {8, {5, 6, 7, 0, 1, 2, 3}},
        {3, {0, 1, 2, 0, 1, 2, 0}},  // fewer items than slots: items repeat in order
        {2, {1, 0, 1, 0, 1, 0, 1}},
        {1, {-1, 0, 0, 0, -1}},      // a single item: the outermost slots show nothing, nothing moves
    };
    // Seven cells carry the logical indices -3 to 3. With three items, -3 wraps to 0, -2 to 1 and
    // -1 to 2, which gives 0, 1, 2, 0, 1, 2, 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        LoopTableFixture f(c.items);
        EXPECT_EQ(f.Items(), c.shown);
        f.world.Step(5);
        EXPECT_EQ(f.view->CenterItemIndex(), 0) << "the centre does not flip on a repeated item";
        EXPECT_EQ(f.view->CurrentState(), State::Stop);
        for (const auto& cell : f.view->GetVisibleCells())
            EXPECT_NEAR(cell.Cell->GetComponent<rt::RectTransform>()->anchoredPosition().x, cell.ItemIndex * 220.0f, 1e-3);
    }
}

TEST(LoopTableView, ScrollToItemTakesTheShorterWayRound) {
    LoopTableFixture f(8);
    // From 0, item 6 is six cells on or two back, so the logical centre becomes -2 and the holder
    // ends at +440.
    f.view->ScrollToItemIndex(6);
    EXPECT_EQ(f.view->CurrentState(), State::InertialMove);
    f.Settle();
    EXPECT_NEAR(f.HolderX(), 2 * 220.0f, 1e-3) << "two cells through item 7, not six";
    EXPECT_EQ(f.view->CenterItemIndex(), 6);
    ExpectOrderedAndWrapped(*f.view, 8);

    f.view->ScrollToItemIndex(1);  // 6 -> 1: three cells on through 7 and 0
    f.Settle();
    EXPECT_EQ(f.view->CenterItemIndex(), 1);
    // Three cells on from logical -2 is logical 1, so the holder crosses zero instead of winding
    // back.
    EXPECT_NEAR(f.HolderX(), -1 * 220.0f, 1e-3);
}

TEST(LoopTableView, ReleaseSnapsToWholeCells) {
    const float w = 220;
    struct Case {
        const char* what;
        float startOffset;  // holder x before the touch
        float drag;         // pixels
        float endX;
    };
    // After a swipe the direction decides, not the nearest cell: -66 units would round back to 0,
    // yet it ends at -220. Without a swipe the distance from the grid decides: 66 units off
    // returns to 0, 22 units off goes on to the cell on the other side, and 3 units off returns to
    // 0.
    const Case cases[] = {
        {"leftward swipe of 0.3 cell ends one cell left", 0, -0.3f * w, -w},
        {"leftward swipe of 0.7 cell also ends one cell left", 0, -0.7f * w, -w},
        {"rightward swipe of 0.3 cell ends one cell right", 0, 0.3f * w, w},
        {"release at 0.3 cell right of the grid snaps back", 0.3f * w, 0, 0},
        {"release at 0.1 cell right moves on one cell left", 0.1f * w, 0, -w},
        {"release at 0.1 cell left moves on one cell right", -0.1f * w, 0, w},
        {"release 3 units off the grid still lands on it", 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopTableFixture f(8);
        // Placed directly, so the offset does not count as finger movement.
        f.holder->set_anchoredPosition({c.startOffset, 0});
        f.Drag(f.Centre(), c.drag);
        f.Settle();
        EXPECT_NEAR(f.HolderX(), c.endX, 1e-3);
        EXPECT_EQ(f.view->CurrentState(), State::Stop);
        ExpectOrderedAndWrapped(*f.view, 8);
    }
}

TEST(LoopTableView, TurningBackRestartsTheSwipeSoOnlyTheLastDirectionCounts) {
    LoopTableFixture f(8);
    const rt::Vec2 c = f.Centre();
    Input::FeedPointerDown(0, c);
    f.world.Step();
    // The finger goes right to 100, then back to 40. The net movement is still 40 to the right, so
    // a swipe measured from the touch down would end at +220.
    for (float x : {40.0f, 80.0f, 100.0f, 70.0f, 40.0f}) {
        Input::FeedPointerMove(0, c + rt::Vec2(x, 0));
        f.world.Step();
    }
    Input::FeedPointerUp(0, c + rt::Vec2(40, 0));
    f.world.Step();
    f.Settle();
    EXPECT_NEAR(f.HolderX(), -220.0f, 1e-3) << "the final leftward movement decides, though the holder sits right";
    EXPECT_EQ(f.view->CenterItemIndex(), 1);
}

TEST(LoopTableView, DragMovesTheHolderInItsOwnUnits) {
    LoopTableFixture f(8);
    f.canvas->GetComponent<rt::Canvas>()->set_scaleFactor(2);
    f.world.Step();
    const rt::Vec2 c = f.Centre();
    Input::FeedPointerDown(0, c);
    f.world.Step();
    Input::FeedPointerMove(0, c + rt::Vec2(-100, 0));
    f.world.Step();
    EXPECT_NEAR(f.HolderX(), -50.0f, 1e-3) << "100 pixels on a canvas scaled by 2 are 50 units";
    Input::FeedPointerUp(0, c + rt::Vec2(-100, 0));
    f.world.Step();
    f.Settle();
    EXPECT_NEAR(f.HolderX(), -220.0f, 1e-3);
}

// A finger that goes down at `from`, slides onto the middle of the table and along it.
void SlideOntoTheTable(LoopTableFixture& f, int finger, rt::Vec2 from) {
    const rt::Vec2 c = f.Centre();
    Input::FeedPointerDown(finger, from);
    f.world.Step();
    for (float k : {0.6f, 0.3f, 0.0f}) {
        // With k falling from 0.6 to 0 the finger closes in on the centre while drifting left by
        // 24, 42 and then 60 pixels. The moves after this loop run purely sideways, which would
        // drag the table if the touch counted. The finger stays down, so the caller has to lift
        // it.
        Input::FeedPointerMove(finger, c + (from - c) * k + rt::Vec2(-60.0f * (1 - k), 0));
        f.world.Step();
    }
    for (float x : {-120.0f, -200.0f}) {
        Input::FeedPointerMove(finger, c + rt::Vec2(x, 0));
        f.world.Step();
    }
}

TEST(LoopTableView, TouchesThatBeganOnAMouseCaptureElementNeverDrag) {
    LoopTableFixture f(8);
    auto* blocker = uitest::MakeImage(f.canvas, "Blocker", {0, 150}, {300, 60});
    blocker->gameObject()->set_tag("MouseCapture");
    f.world.Step();
    const rt::Vec2 c = f.Centre();
    const rt::Vec2 onBlocker = c + rt::Vec2(0, 150);

    // Begins on the blocker, slides down over the table.
    SlideOntoTheTable(f, 1, onBlocker);
    EXPECT_FLOAT_EQ(f.HolderX(), 0);
    EXPECT_EQ(f.view->CurrentState(), State::Stop);

    // Another finger on the table still drags it.
    Input::FeedPointerDown(2, c + rt::Vec2(0, -20));
    f.world.Step();
    Input::FeedPointerMove(2, c + rt::Vec2(-80, -20));
    f.world.Step();
    // Finger 1 is still down over the table here, so a refused touch must not block a later one.
    EXPECT_NEAR(f.HolderX(), -80.0f, 1e-3);
    Input::FeedPointerUp(1, c);
    Input::FeedPointerUp(2, c + rt::Vec2(-80, -20));
    f.world.Step();
    f.Settle();
    EXPECT_NEAR(f.HolderX(), -220.0f, 1e-3);
}

TEST(LoopTableView, OnlyATouchThatBeganOnTheCarouselDragsIt) {
    struct Case {
        const char* what;
        bool onButton;  // begins on an untagged element above the table, else on the empty scene
    };
    for (const Case& k : {Case{"from the scene", false}, Case{"from a button", true}}) {
        SCOPED_TRACE(k.what);
        LoopTableFixture f(8);
        // Unlike the blocker in the test above, this element has no tag: the touch is refused
        // because of where it began, not because of a tag.
        if (k.onButton) uitest::MakeImage(f.canvas, "Button", {0, 200}, {300, 60});
        f.world.Step();
        const rt::Vec2 c = f.Centre();
        SlideOntoTheTable(f, 1, c + rt::Vec2(0, 200));
        EXPECT_FLOAT_EQ(f.HolderX(), 0);
        EXPECT_EQ(f.view->CurrentState(), State::Stop);
        Input::FeedPointerUp(1, c + rt::Vec2(-200, 0));
        f.world.Step();
        f.Settle();
        // Lifting the refused finger must not start a snap either.
        EXPECT_FLOAT_EQ(f.HolderX(), 0);

        // The next touch that begins on it drags as usual.
        f.Drag(c, -150);
        f.Settle();
        EXPECT_NEAR(f.HolderX(), -220.0f, 1e-3);
    }
}

TEST(LoopTableView, DragDuringASnapMovesTheHolderButTheSnapEndsOnTheGrid) {
    LoopTableFixture f(8);
    f.view->ScrollToLeftCell();
    f.world.Step(3);
    ASSERT_EQ(f.view->CurrentState(), State::InertialMove);
    const rt::Vec2 c = f.Centre();
    Input::FeedPointerDown(0, c);
    f.world.Step();
    Input::FeedPointerMove(0, c + rt::Vec2(-90, 0));
    f.world.Step();
    EXPECT_EQ(f.view->CurrentState(), State::InertialMove) << "the running animation is not replaced";
    Input::FeedPointerUp(0, c + rt::Vec2(-90, 0));
    f.world.Step();
    f.Settle();
    // The remainder is the signed distance to the nearest multiple of 220, so a holder a hair
    // short of a grid line gives a value near 0, where fmod would give nearly 220. Which cell it
    // lands on is left open.
    EXPECT_NEAR(std::remainder(f.HolderX(), 220.0f), 0.0f, 1e-3);
    ExpectOrderedAndWrapped(*f.view, 8);
}

TEST(LoopTableView, AFastScrollRefillsEverySlotWithinTheBound) {
    LoopTableFixture f(8);
    const rt::Vec2 c = f.Centre();
    Input::FeedPointerDown(0, c + rt::Vec2(450, 0));
    f.world.Step();
    // 870 pixels are 3.95 cells, so the nearest centre is logical 4, and hardly a cell of the old
    // set is still in view.
    Input::FeedPointerMove(0, c + rt::Vec2(-420, 0));  // almost four cells in one frame
    f.world.Step();
    auto cells = f.view->GetVisibleCells();
    ASSERT_FALSE(cells.empty());
    EXPECT_LE(cells.size(), static_cast<size_t>(f.view->VisibleItemCount() + 2));
    ExpectOrderedAndWrapped(*f.view, 8);
    // A cell's position is its middle, so half a width, 110, is taken off for the left edge and
    // added for the right one. The view is 1000 wide and spans -500 to 500.
    const float left = f.HolderX() + cells.front().ItemIndex * 220.0f - 110;
    const float right = f.HolderX() + cells.back().ItemIndex * 220.0f + 110;
    EXPECT_LE(left, -500.0f) << "the left edge of the view is covered";
    EXPECT_GE(right, 500.0f) << "the right edge of the view is covered";
    EXPECT_EQ(f.view->CenterItemIndex(), 4) << "the centre followed the jump";
    Input::FeedPointerUp(0, c + rt::Vec2(-420, 0));
    f.world.Step();
}

TEST(LoopTableView, ManyScrollsRecycleCellsWithinTheBound) {
    LoopTableFixture f(50);
    const size_t bound = static_cast<size_t>(f.view->VisibleItemCount() + 2);
    // Each round goes one cell out and one back, so the centre is at item 0 again when counting
    // starts.
    for (int i = 0; i < 3; ++i) {  // warm-up in both directions
        f.view->ScrollToLeftCell();
        f.Settle();
        f.view->ScrollToRightCell();
        f.Settle();
    }
    const int warm = f.source->created;
    size_t most = 0;
    for (int i = 0; i < 1000; ++i) {
        // Two scrolls left and one right in each three give 667 - 333 = 334 cells net, and 334 %
        // 50 = 34.
        if (i % 3 == 2)
            f.view->ScrollToRightCell();
        else
            f.view->ScrollToLeftCell();
        // Steps by hand instead of settling, since the peak number of cells occurs during the
        // movement.
        while (f.view->CurrentState() != State::Stop) {
            f.world.Step();
            most = std::max(most, f.view->GetVisibleCells().size());
        }
    }
    EXPECT_EQ(f.source->created, warm) << "no cell is made after the warm-up";
    EXPECT_LE(most, bound);
    EXPECT_LE(static_cast<size_t>(f.source->created), bound);
    EXPECT_EQ(f.view->CenterItemIndex(), 34) << "667 cells left and 333 right";
    ExpectOrderedAndWrapped(*f.view, 50);
}

TEST(LoopTableView, EmptyListOrZeroCellWidthIsInert) {
    // Both pairs must have the same type for the list to deduce, hence the float suffixes.
    for (const auto& [items, width] : {std::pair{0, 220.0f}, std::pair{8, 0.0f}}) {
        SCOPED_TRACE(items);
        LoopTableFixture f(items, 1000, width);
        EXPECT_TRUE(f.view->GetVisibleCells().empty());
        f.view->ScrollToLeftCell();
        f.view->ScrollToItemIndex(3);
        f.Drag(f.Centre(), -150);
        EXPECT_FLOAT_EQ(f.HolderX(), 0);
        EXPECT_EQ(f.source->created, 0);
    }
}

TEST(LoopTableView, ReloadStartsOverAtTheFirstItem) {
    LoopTableFixture f(8);
    f.view->ScrollToItemIndex(3);
    f.Settle();
    ASSERT_EQ(f.view->CenterItemIndex(), 3);
    f.view->ReloadData();
    f.world.Step(3);
    EXPECT_EQ(f.view->CenterItemIndex(), 0);
    EXPECT_EQ(f.Items(), (std::vector<int>{5, 6, 7, 0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(f.HolderX(), 0);

    f.view->SetCenterItemIndex(-3);  // wraps like every index
    EXPECT_EQ(f.view->CenterItemIndex(), 5);
    // No frame has run since the centre was set, so the five slots are there without the two
    // spares.
    EXPECT_EQ(f.Items(), (std::vector<int>{3, 4, 5, 6, 7}));
}

TEST(LoopTableView, NonReusableCellsAreDestroyedInsteadOfPooled) {
    LoopTableFixture f(8);
    rt::Ref<TableViewCell> marked;
    // The handle is kept to see whether the cell still exists later. Three scrolls take the centre
    // from 0 to 3, which pushes logical index -2 out of the slots and the spares.
    for (const auto& c : f.view->GetVisibleCells())
        if (c.ItemIndex == -2) marked = c.Cell;
    ASSERT_TRUE(marked);
    marked->set_NotReusable(true);
    const int before = f.source->created;
    for (int i = 0; i < 3; ++i) {
        f.view->ScrollToLeftCell();
        f.Settle();
    }
    EXPECT_FALSE(marked) << "a marked cell leaves the view for good";
    EXPECT_EQ(f.source->created, before + 1) << "only the destroyed cell had to be made again";
    ExpectOrderedAndWrapped(*f.view, 8);
}

}  // namespace
}  // namespace sushi
