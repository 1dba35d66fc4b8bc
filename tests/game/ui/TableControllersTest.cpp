/*
 * Drives horizontal tables through a simulated world and checks where they end up: which rows have
 * cells, where steps and page drags stop, and which item is selected. The fixtures build on one
 * another: TableFixture makes the canvas, table and scroll rect, SteppedFixture adds fixed-size
 * rows and a handler, and SimpleFixture adds a controller with two pager buttons. Animations and
 * pointer input need frames to run, so tests of drags and animated steps advance the world before
 * they check the position. Although the tables run sideways, the position along them is read and
 * set through scrollY.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/tableview/LoopTableView.h"
#include "game/ui/tableview/PageScrollRect.h"
#include "game/ui/tableview/PagingTableViewControllerHorizontal.h"
#include "game/ui/tableview/RadioCellItem.h"
#include "game/ui/tableview/ScrollingEventsHandler.h"
#include "game/ui/tableview/SimpleTableViewControllerHorizontal.h"
#include "game/ui/tableview/VectorRadioCellItem.h"
#include "runtime/core/ComponentType.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/HorizontalLayoutGroup.h"
#include "runtime/ui/PixelTexture.h"
#include "runtime/ui/Text.h"
#include "tests/game/ui/LoopTableFixture.h"
#include "tests/runtime/ui/UiFixture.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using rt::Input;
using State = ScrollingEventsHandlerHorizontal::ScrollState;

// A horizontal table `width` wide in the middle of the screen, scrolled by a scroll rect (or
// a page scroll rect).
template <typename Scroll = rt::ScrollRect>
struct TableFixture {
    // Declared first so that the world exists before the initializer of canvas creates an object,
    // and goes away only after the other members.
    rt::testing::World world;
    rt::GameObject* canvas = uitest::MakeCanvas();
    rt::GameObject* table = nullptr;
    HorizontalTableView* view = nullptr;
    Scroll* scroll = nullptr;

    explicit TableFixture(float width = 1000, bool withHandlerObject = false) {
        // The handler object is made before the table and its scroll rect. Without it pageHandler
        // stays null, so a test may use pageHandler only after passing true.
        if (withHandlerObject) {
            handlerObject = rt::GameObject::Create("ButtonEventsHandler");
            pageHandler = handlerObject->AddComponent<ScrollingEventsHandlerHorizontal>();
        }
        table = uitest::MakeImage(canvas, "Table", {0, 0}, {width, 200})->gameObject();
        auto* content = uitest::MakeRect(table, "Content", {0, 0}, {0, 200})->GetComponent<rt::RectTransform>();
        scroll = table->AddComponent<Scroll>();
        scroll->content = content;
        scroll->vertical = false;
        // Without inertia the content does not coast after a release, so the end position depends
        // on the drag and the snap alone.
        scroll->inertia = false;
        view = table->AddComponent<HorizontalTableView>();
        view->scrollRect = scroll;
    }
    rt::GameObject* handlerObject = nullptr;
    ScrollingEventsHandlerHorizontal* pageHandler = nullptr;
    rt::Vec2 Centre() const { return table->GetComponent<rt::RectTransform>()->ScreenRect().center(); }
};

// Rows of a fixed size with plain cells.
class FixedRows : public rt::Behaviour, public ITableViewDataSource {
public:
    int rows = 20;
    float size = 100;
    rt::GameObject* cellTemplate = nullptr;
    int created = 0;
    int GetNumberOfRowsForTableView(TableView*) override { return rows; }
    float GetHeightForRowInTableView(TableView*, int) override { return size; }
    // Asks the table for a free cell first and instantiates the template only when there is none,
    // so created counts real instantiations, not requests. The row number is ignored because the
    // cells are alike.
    TableViewCell* GetCellForRowInTableView(TableView* t, int) override {
        if (auto* c = t->GetReusableCell("TableViewCell")) return c;
        ++created;
        return rt::Instantiate(cellTemplate)->GetComponent<TableViewCell>();
    }
};

// The width should equal FixedRows::size, as both callers arrange with 100 and 1000; the height is
// 100 in either case.
rt::GameObject* PlainCell(float width) {
    auto* go = rt::GameObject::CreateDetached("Row");
    go->AddComponent<rt::RectTransform>()->set_sizeDelta({width, 100});
    go->AddComponent<rt::Image>();
    go->AddComponent<TableViewCell>();
    return go;
}

// 20 rows of 100 in a 400-wide table, stepped by a handler.
struct SteppedFixture : TableFixture<> {
    FixedRows* rows = nullptr;
    ScrollingEventsHandlerHorizontal* handler = nullptr;
    // The row count sets the numbers used below: 20 rows of 100 make 2000, and a view of 400
    // leaves 1600 to scroll. A count of 0 gives a table with nothing to scroll.
    explicit SteppedFixture(int count = 20) : TableFixture<>(400) {
        rows = rt::GameObject::Create("Rows")->AddComponent<FixedRows>();
        rows->rows = count;
        rows->cellTemplate = PlainCell(100);
        handler = table->AddComponent<ScrollingEventsHandlerHorizontal>();
        handler->_tableView = view;
        // One frame passes before the data source is attached and one after it, so the table has
        // started before it gets rows and has had a frame with them before a test looks.
        world.Step();
        view->set_dataSource(rows);
        world.Step();
    }
    // Waits up to 120 frames for the handler to report that it has stopped. The 45 frames after
    // that are 0.75 s at 60 frames a second, a little longer than the 0.7 s animation.
    void Finish() {
        world.RunUntil([&] { return !handler->IsScrolling(); }, 120);
        world.Step(45);  // animations not counted as stepped ones end too
    }
};

TEST(TableView, MakesCellsOnlyForTheRowsInView) {
    SteppedFixture f;
    EXPECT_EQ(f.view->visibleRowRange().from, 0);
    EXPECT_EQ(f.view->visibleRowRange().count, 4);
    EXPECT_FLOAT_EQ(f.view->scrollableHeight(), 1600);
    // The window now covers 550 to 950: it cuts row 5 (500 to 600) and row 9 (900 to 1000) and
    // holds rows 6 to 8 whole.
    f.view->set_scrollY(550);
    EXPECT_EQ(f.view->visibleRowRange().from, 5);
    EXPECT_EQ(f.view->visibleRowRange().count, 5) << "rows 5 and 9 are partly in view";
    EXPECT_EQ(f.view->topVisibleRow(), 5);
    // Steps of 37 do not divide the row size, so rows enter and leave at uneven offsets. The last
    // step reaches 1591, which is why the end is set separately. At most five rows show at once,
    // so the bound of six leaves room for one spare cell.
    for (float y = 0; y <= 1600; y += 37) f.view->set_scrollY(y);
    f.view->set_scrollY(1600);
    EXPECT_LE(f.rows->created, 6) << "cells that leave come back for other rows";
    EXPECT_FALSE(f.view->CanScrollToNextRow());
    EXPECT_TRUE(f.view->CanScrollToPrevRow());
}

TEST(ScrollingEventsHandler, StepsByRangesAsTheTableShows) {
    struct Case {
        const char* what;
        int startRow;
        bool next;
        float endY;
    };
    // From row 5 the view covers 500 to 900 and row 8 is the last one in it, so the next range
    // starts with row 8 at 800. From row 15 the same rule gives row 18 at 1800, which is cut to
    // the limit of 1600. Going back from row 6 moves five rows, one more than
    // NumberOfWholeVisibleItems, and from row 2 the move stops at 0.
    const Case cases[] = {
        {"next range from row 5 goes to row 8", 5, true, 800},
        {"next range from row 15 goes to the end", 15, true, 1600},
        {"previous range from row 6 goes to row 1", 6, false, 100},
        {"previous range from row 2 stops at row 0", 2, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, so that no position or scrolling state carries over.
        SteppedFixture f;
        f.handler->NumberOfWholeVisibleItems = 4;
        f.handler->ScrollToRowImmediate(c.startRow);
        c.next ? f.handler->ScrollToNextRange() : f.handler->ScrollToPrevRange();
        // The scrolling state is set within the call, before a frame has passed; the position is
        // compared only after the animation has ended.
        EXPECT_TRUE(f.handler->IsScrolling());
        f.Finish();
        EXPECT_FLOAT_EQ(f.view->scrollY(), c.endY);
        EXPECT_EQ(f.handler->CurrentScrollState(), State::Stopped);
    }
}

TEST(ScrollingEventsHandler, OneStepAtATimeAndOnlyWhenThereIsSomewhereToGo) {
    SteppedFixture f;
    // Rows 0 to 3 are in view, so this step leads to row 3 at 300. Had the second call, ten frames
    // later, been accepted, the table would end further on.
    f.handler->ScrollToNextRange();
    f.world.Step(10);
    f.handler->ScrollToNextRange();  // during the 0.7 s animation: ignored
    f.Finish();
    EXPECT_FLOAT_EQ(f.view->scrollY(), 300);

    f.handler->ScrollToBottomImmediate();
    f.handler->ScrollToNextRow();  // nothing after the last row
    EXPECT_FALSE(f.handler->IsScrolling()) << "no animation, so no scrolling state to get stuck in";
    f.handler->ScrollToPrevRow();
    EXPECT_TRUE(f.handler->IsScrolling());
    // Cancelling clears the state at once, without a frame in between, so the next request starts
    // from a handler at rest.
    f.handler->CancelCurrentScrolling();
    EXPECT_FALSE(f.handler->IsScrolling());

    f.handler->ScrollToRowImmediate(0);
    // Row 10 starts at 10 * 100 = 1000, inside the limit, so it is reached exactly. Row 19 would
    // start at 1900, past the furthest position of 2000 - 400 = 1600.
    f.handler->ScrollToRow10Animated();
    f.world.Step(130);  // two seconds
    EXPECT_FLOAT_EQ(f.view->scrollY(), 1000);
    f.handler->ScrollToRowImmediate(19);
    EXPECT_FLOAT_EQ(f.view->scrollY(), 1600) << "a row near the end scrolls only as far as the content goes";
}

TEST(ScrollingEventsHandler, AnEmptyTableDoesNothing) {
    // With no rows there is no target to animate to, so the requests below must leave the handler
    // idle and the position at 0.
    SteppedFixture f(0);
    f.handler->ScrollToNextRange();
    f.handler->ScrollToPrevRange();
    f.handler->ScrollToCurrentRow();
    f.handler->ScrollToRow10Animated();
    f.handler->ScrollToRowImmediate(3);
    EXPECT_FALSE(f.handler->IsScrolling());
    f.world.Step(60);
    EXPECT_FLOAT_EQ(f.view->scrollY(), 0);
}

TEST(PageScrollRect, ReleaseGoesByTheDragsLastMovement) {
    struct Case {
        const char* what;
        std::vector<float> moves;  // pointer x offsets, frame by frame
        float endY;
    };
    // The cases start on page 1 at 1000, and a pointer moving left raises scrollY. The first drag
    // leaves the table near 1200 with a last move to the left, so it goes on to page 2 at 2000.
    // The second also ends near 1200, but its last move is 50 to the right, so page 1 returns to
    // 1000. The third ends near 800, where page 0 is at the leading edge, so it settles at 0.
    const Case cases[] = {
        {"a drag that last moved left turns to the next page", {-60, -120, -200}, 2000},
        {"left, then right by more than a pixel: back to the page in view", {-100, -200, -300, -250, -200}, 1000},
        {"a drag to the right snaps to the page now at the top", {60, 120, 200}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TableFixture<PageScrollRect> f(1000, true);
        f.pageHandler->_tableView = f.view;
        auto* rows = rt::GameObject::Create("Rows")->AddComponent<FixedRows>();
        rows->rows = 5;
        rows->size = 1000;
        rows->cellTemplate = PlainCell(1000);
        f.world.Step();
        f.view->set_dataSource(rows);
        f.view->set_scrollY(1000);
        f.world.Step();

        // Pressing 100 to the right of the centre keeps the longest drag, 300 to the left, inside
        // the 1000-wide table.
        const rt::Vec2 at = f.Centre() + rt::Vec2(100, 0);
        Input::FeedPointerDown(0, at);
        f.world.Step();
        for (float x : c.moves) {
            // Each move gets a frame of its own, because the outcome hangs on the last movement:
            // the second case works only if its final turn to the right is told apart from the
            // moves before it.
            Input::FeedPointerMove(0, at + rt::Vec2(x, 0));
            f.world.Step();
        }
        Input::FeedPointerUp(0, at + rt::Vec2(c.moves.back(), 0));
        // This frame handles the release, and the 60 after it let the snap run to its end.
        f.world.Step();
        f.world.Step(60);
        EXPECT_FLOAT_EQ(f.view->scrollY(), c.endY);
    }
}

// A 300-wide cell with a button, a label and a labelled radio item.
rt::GameObject* LabelledCell(VectorRadioCellItem::SelectedMode mode) {
    auto* go = rt::GameObject::CreateDetached("Cell");
    go->AddComponent<rt::RectTransform>()->set_sizeDelta({300, 100});
    go->AddComponent<rt::Image>();
    go->AddComponent<rt::Button>();
    go->AddComponent<TableViewCell>();
    go->AddComponent<VectorRadioCellItem>()->selectedMode = mode;
    // A depth other than 1 is needed to notice a selection that resets z instead of keeping it.
    go->transform()->set_localScale({1, 1, 0.5f});
    auto* label = rt::GameObject::CreateDetached("Label");
    label->transform()->SetParent(go->transform(), false);
    label->AddComponent<rt::RectTransform>();
    label->AddComponent<rt::Text>();
    return go;
}

struct SimpleFixture : TableFixture<> {
    SimpleTableViewControllerHorizontal* controller = nullptr;
    rt::Button* next = nullptr;
    rt::Button* prev = nullptr;
    explicit SimpleFixture(bool withHandler, VectorRadioCellItem::SelectedMode mode = VectorRadioCellItem::SelectedMode::ScaleY) {
        next = uitest::MakeImage(canvas, "Next", {560, 0}, {60, 60})->gameObject()->AddComponent<rt::Button>();
        prev = uitest::MakeImage(canvas, "Prev", {-560, 0}, {60, 60})->gameObject()->AddComponent<rt::Button>();
        auto* go = rt::GameObject::Create("Controller");
        // The object stays inactive until the fields are filled in, so the controller becomes
        // active with its table, prefab and buttons already set. The optional handler is added
        // first and sits on the same object, where the tests also look it up.
        go->SetActive(false);
        if (withHandler) go->AddComponent<ScrollingEventsHandlerHorizontal>()->_tableView = view;
        controller = go->AddComponent<SimpleTableViewControllerHorizontal>();
        controller->cellPrefab = LabelledCell(mode);
        controller->colors.resize(12);
        controller->tableView = view;
        controller->nextButton = next;
        controller->prevButton = prev;
        go->SetActive(true);
        world.Step(2);
    }
    // Gives null when the table has no cell for the row, so follow the result only for rows that
    // are in view.
    VectorRadioCellItem* Item(int row) const {
        auto* c = view->GetCellForRow(row);
        return c ? c->GetComponent<VectorRadioCellItem>() : nullptr;
    }
};

TEST(SimpleTableViewControllerHorizontal, RowsAreNumberedColouredAndOneIsSelected) {
    SimpleFixture f(true);
    EXPECT_EQ(f.controller->NumberOfWholeVisibleItems(), 3) << "1000 wide over cells of 300";
    EXPECT_EQ(f.controller->GetComponent<ScrollingEventsHandlerHorizontal>()->NumberOfWholeVisibleItems, 3);
    // Rows 0 to 2 fill 0 to 900 and row 3 shows only its first 100, so four rows have cells
    // although three are whole.
    ASSERT_EQ(f.view->visibleRowRange().count, 4);
    // Labels count from one while rows count from zero, so row 1 reads 2.
    auto* label = f.view->GetCellForRow(1)->GetComponentInChildren<rt::Text>(true);
    EXPECT_EQ(label->text(), "2");
    const rt::Color c = f.view->GetCellForRow(2)->GetComponent<rt::Image>()->color;
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_FALSE(c == rt::Color::White()) << "each row gets a random colour";

    f.view->GetCellForRow(2)->GetComponent<rt::Button>()->onClick.Raise();
    EXPECT_EQ(f.controller->SelectedItemIndex(), 2);
    EXPECT_TRUE(f.Item(2)->Selected());
    EXPECT_FALSE(f.Item(1)->Selected());
    const rt::Vec3 s = f.Item(2)->transform()->localScale();
    EXPECT_FLOAT_EQ(s.y, 1.5f);
    EXPECT_FLOAT_EQ(s.z, 0.5f) << "the depth scale is kept";
    // The item undoes its own scaling, from 1.5 back to 1 in y, without going through the
    // controller.
    f.Item(2)->set_Selected(false);
    EXPECT_EQ(f.Item(2)->transform()->localScale(), rt::Vec3(1, 1, 0.5f));

    EXPECT_TRUE(f.next->interactable());
    EXPECT_FALSE(f.prev->interactable()) << "the pager follows where the table can go";
    f.next->onClick.Raise();
    EXPECT_TRUE(f.controller->GetComponent<ScrollingEventsHandlerHorizontal>()->IsScrolling());
}

TEST(SimpleTableViewControllerHorizontal, HeightModeGrowsTheRowItem) {
    SimpleFixture f(false, VectorRadioCellItem::SelectedMode::Height);
    // The cell is 100 high and selection makes it 1.5 times as high, 150. Choosing row 1 then
    // unselects row 0, which returns to 100.
    f.controller->OnItemClicked(0);
    EXPECT_FLOAT_EQ(f.Item(0)->GetComponent<rt::RectTransform>()->rect().height, 150);
    f.controller->OnItemClicked(1);
    EXPECT_FLOAT_EQ(f.Item(0)->GetComponent<rt::RectTransform>()->rect().height, 100);
}

TEST(SimpleTableViewControllerHorizontal, WorksWithoutAHandlerAndLeavesOtherListenersAlone) {
    SimpleFixture f(false);
    int others = 0;
    f.next->onClick.Add([&] { ++others; });
    f.next->onClick.Raise();  // no handler: the controller added nothing
    EXPECT_EQ(others, 1);

    SimpleFixture g(true);
    int mine = 0;
    g.next->onClick.Add([&] { ++mine; });
    // Other code may listen on the same button, so going inactive has to take away one listener
    // and not empty the event. The click that follows still reaches the test's listener but starts
    // no scrolling.
    g.controller->gameObject()->SetActive(false);
    EXPECT_EQ(g.next->onClick.size(), 1u) << "only the controller's own listener went";
    g.next->onClick.Raise();
    EXPECT_EQ(mine, 1);
    EXPECT_FALSE(g.controller->GetComponent<ScrollingEventsHandlerHorizontal>()->IsScrolling());
}

// A page of five 150-wide slots, each an image with a button and a radio item.
rt::GameObject* PageTemplate() {
    auto* page = rt::GameObject::CreateDetached("Page");
    // This width does not decide the page width: the paging test finds 1000, the width of its
    // table.
    page->AddComponent<rt::RectTransform>()->set_sizeDelta({500, 200});
    page->AddComponent<TableViewCell>();
    page->AddComponent<rt::HorizontalLayoutGroup>();
    for (int k = 0; k < 5; ++k) {
        auto* slot = rt::GameObject::CreateDetached("Slot" + std::to_string(k));
        slot->transform()->SetParent(page->transform(), false);
        slot->AddComponent<rt::RectTransform>()->set_sizeDelta({150, 150});
        slot->AddComponent<rt::Image>();
        slot->AddComponent<rt::Button>();
        slot->AddComponent<RadioCellItem>();
    }
    return page;
}

TEST(PagingTableViewControllerHorizontal, PagesHoldAsManyItemsAsTheirSlots) {
    TableFixture<> f(1000);
    auto* c = rt::GameObject::Create("Pages")->AddComponent<PagingTableViewControllerHorizontal>();
    c->tableView = f.view;
    c->cellPrefab = PageTemplate();
    // Twelve colours stand for twelve items: at five to a page they need three pages, and the last
    // page holds two.
    c->colors.resize(12);
    c->pagePaddingX = 50;
    f.world.Step(2);
    EXPECT_EQ(c->ItemsInPage(), 5) << "(1000 - 100) / 150 is 6, but a page has 5 slots";
    EXPECT_EQ(f.view->numberOfRows(), 3);
    EXPECT_FLOAT_EQ(c->PageWidth(), 1000);

    // Page 2 starts at 2 * 1000 and must be in view before its cell can be fetched.
    f.view->set_scrollY(2000);
    auto* last = f.view->GetCellForRow(2);
    ASSERT_NE(last, nullptr);
    std::vector<bool> shown;
    for (auto* slot : last->transform()->children()) shown.push_back(slot->gameObject()->activeSelf());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, false})) << "items 10 and 11 only";
    // The padding counts all five slots, 5 * 150 = 750, though only two are shown, so the items of
    // the last page keep the columns of a full one.
    EXPECT_EQ(last->GetComponent<rt::LayoutGroup>()->paddingLeft, 125) << "floor((1000 - 750) / 2)";

    // Slot 1 of page 2 is item 2 * 5 + 1 = 11; the slot index alone would not identify it.
    last->transform()->GetChild(1)->gameObject()->GetComponent<rt::Button>()->onClick.Raise();
    EXPECT_EQ(c->SelectedItemIndex(), 11);
    EXPECT_TRUE(last->transform()->GetChild(1)->gameObject()->GetComponent<RadioCellItem>()->Selected());
    EXPECT_FALSE(last->transform()->GetChild(0)->gameObject()->GetComponent<RadioCellItem>()->Selected());
}

TEST(RadioCellItem, SelectingPinsItsCarouselCellAndANullSpriteHidesTheImage) {
    sushi::testing::LoopTableFixture f(8);
    auto cells = f.view->GetVisibleCells();
    auto* cell = cells[2].Cell.get();
    auto* icon = uitest::MakeImage(cell->gameObject(), "Icon", {0, 0}, {80, 80});
    // The item goes on the same object as a live table cell, because selecting it has to reach
    // that cell to mark it.
    auto* item = cell->gameObject()->AddComponent<RadioCellItem>();
    item->iconImage = icon;
    f.world.Step();

    auto texture = std::make_shared<rt::PixelTexture>(4, 4);
    item->set_IconSprite(rt::Sprite::Create(texture, {0, 0, 4, 4}));
    EXPECT_TRUE(icon->enabled());
    item->set_IconSprite(nullptr);
    EXPECT_FALSE(icon->enabled());
    EXPECT_EQ(icon->sprite, nullptr);

    // Selecting marks the cell as not reusable, and clearing the selection does not take the mark
    // back.
    item->set_Selected(true);
    EXPECT_TRUE(cell->NotReusable());
    item->set_Selected(false);
    EXPECT_TRUE(cell->NotReusable()) << "the mark stays for good";
}

}  // namespace
}  // namespace sushi
