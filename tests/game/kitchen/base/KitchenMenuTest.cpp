/*
 * Drives the kitchen menus without a scene file: a looping carousel with three icons to a cell, a
 * paged table and the lookup of icons by id. Two small menu classes supply the cells, and the
 * fixture builds the canvas, the table and the pager buttons they are wired to. Objects are wired
 * while inactive and switched on afterwards, so that their start-up code finds its fields filled.
 * A few steps of the world then let the table ask the menu for its cells.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/kitchen/base/BaseKitchenTableViewController.h"
#include "game/kitchen/base/KitchenLoopTableViewBaseController.h"
#include "game/kitchen/base/NetaIconItems.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/input/Input.h"
#include "runtime/platform/PlayerPrefs.h"
#include "runtime/ui/PixelTexture.h"
#include "tests/runtime/ui/UiFixture.h"
#include "tests/support/World.h"

namespace sushi {

// A menu of `items` icons, three to a cell, that remembers its choice when asked to.
class TestToppingMenu : public KitchenLoopTableViewBaseController {
public:
    int items = 12;
    // Rounds up so that a partly filled last cell is still shown: 12 items need 4 cells, 13 need
    // 5, and 0 need none.
    int Cells() const { return (items + 2) / 3; }

    void Start() override {
        KitchenLoopTableViewBaseController::Start();
        // The row count has to be in place before the table gets its data source and begins to ask
        // for cells.
        _numRows = Cells();
        // The callback can run after the menu has been destroyed, so it holds a Ref and checks it
        // instead of capturing this.
        rt::Ref<TestToppingMenu> self(this);
        tableView->set_OnInitializationCompleted([self] {
            if (auto* m = self.get()) m->tableView->set_DataSource(m);
        });
    }
    // Takes a cell the table no longer shows if there is one, and otherwise clones the prefab and
    // counts the new instance.
    TableViewCell* GetCellForItemInTableView(LoopTableView* view, int position) override {
        auto* cell = view->GetReusableCell("TableViewCell");
        if (!cell) {
            cell = rt::Instantiate(cellPrefab.get())->GetComponent<TableViewCell>();
            ++_numberOfCellInstances;
        }
        auto radios = cell->GetComponentsInChildren<RadioCellItem>(true);
        for (size_t k = 0; k < radios.size(); ++k) {
            // The item number follows from the cell and the slot: slot 1 of cell 2 is 2 * 3 + 1 =
            // 7.
            radios[k]->set_ItemIndex(position * 3 + static_cast<int>(k));
            // Set to true or false each time, because a reused cell still carries the selection of
            // the items it showed before.
            radios[k]->set_Selected(radios[k]->ItemIndex() == _selectedItemIndex);
        }
        return cell;
    }
    int Created() const { return _numberOfCellInstances; }

protected:
    // The test reads and writes the stored choice directly under
    // LastSelectedItemIndex_TestToppingMenu, so a change of this name has to be made there too.
    std::string GetKeyNameOfLastSelectedItemIndex() const override { return LastSelectedItemIndexKey("TestToppingMenu"); }
};
RT_REGISTER_COMPONENT(TestToppingMenu);

// The paged menu base with `rows` plain cells.
class TestPagedMenu : public BaseKitchenTableViewController {
public:
    // Has to be set before the object is switched on, since Initialize copies it.
    int rows = 2;
    TableViewCell* GetCellForRowInTableView(TableView* table, int) override {
        // The row number is not needed: all cells look alike, so a reused one can go back
        // unchanged.
        if (auto* c = table->GetReusableCell("TableViewCell")) return c;
        return rt::Instantiate(cellPrefab.get())->GetComponent<TableViewCell>();
    }

protected:
    void Initialize() override {
        BaseKitchenTableViewController::Initialize();
        // Set after the base has initialized, so that the count given by the test is the one that
        // stands.
        m_numRows = rows;
    }
};
RT_REGISTER_COMPONENT(TestPagedMenu);

namespace {

// Builds the cell prefab as a detached object. Its width of 240 matches the fixture's cellWidth,
// and three slots of 80 add up to the same.
rt::GameObject* CellOfThree() {
    auto* cell = rt::GameObject::CreateDetached("Cell");
    cell->AddComponent<rt::RectTransform>()->set_sizeDelta({240, 100});
    cell->AddComponent<rt::Image>();
    cell->AddComponent<TableViewCell>();
    for (int k = 0; k < 3; ++k) {
        auto* slot = rt::GameObject::CreateDetached("Item" + std::to_string(k));
        // Passing false keeps the slot's local pose as it is instead of preserving its place in
        // the world.
        slot->transform()->SetParent(cell->transform(), false);
        slot->AddComponent<rt::RectTransform>()->set_sizeDelta({80, 80});
        auto* icon = slot->AddComponent<rt::Image>();
        slot->AddComponent<RadioCellItem>()->iconImage = icon;
    }
    return cell;
}

// Members are built in the order they are declared, so the world has to stay first: the canvas and
// the cell are created as part of it.
struct MenuFixture {
    rt::testing::World world;
    rt::GameObject* canvas = uitest::MakeCanvas();
    LoopTableView* view = nullptr;
    rt::Button* next = nullptr;
    rt::Button* prev = nullptr;
    rt::GameObject* cell = CellOfThree();

    MenuFixture() {
        auto* table = uitest::MakeImage(uitest::MakeRect(canvas, "Menu", {0, 0}, {1000, 200}), "Table", {0, 0}, {1000, 200});
        view = table->gameObject()->AddComponent<LoopTableView>();
        view->cellWidth = 240;
        view->contentHolder = uitest::MakeRect(table->gameObject(), "Content", {0, 0}, {0, 200})->GetComponent<rt::RectTransform>();
        next = uitest::MakeImage(canvas, "Next", {560, 0}, {60, 60})->gameObject()->AddComponent<rt::Button>();
        prev = uitest::MakeImage(canvas, "Prev", {-560, 0}, {60, 60})->gameObject()->AddComponent<rt::Button>();
    }
    TestToppingMenu* Open(bool keep, int items = 12) {
        auto* go = rt::GameObject::Create("ToppingMenu");
        // Kept inactive until the fields below are filled, so the menu does not start with a
        // missing table, prefab or button.
        go->SetActive(false);
        auto* m = go->AddComponent<TestToppingMenu>();
        m->items = items;
        m->cellPrefab = cell;
        m->tableView = view;
        m->nextButton = next;
        m->prevButton = prev;
        m->keepLastSelectedItemIndex = keep;
        go->SetActive(true);
        // Gives the menu's Start and the table's initialization callback time to run before a test
        // looks at the menu.
        world.Step(2);
        return m;
    }
    void Close(TestToppingMenu* m) {
        rt::Destroy(m->gameObject());
        // Lets the destruction go through, so the stored choice can be read and the next menu can
        // open on the same table and buttons.
        world.Step();
    }
};

TEST(KitchenLoopTableViewBaseController, RemembersTheLastChoiceOnlyWhenAsked) {
    const std::string key = "LastSelectedItemIndex_TestToppingMenu";
    MenuFixture f;
    auto* m = f.Open(true);
    EXPECT_EQ(m->LastSelectedItemIndex(), 0) << "nothing stored yet";
    m->set_SelectedItemIndex(7);
    f.Close(m);
    EXPECT_EQ(rt::PlayerPrefs::GetInt(key, -1), 7);

    m = f.Open(true);
    EXPECT_EQ(m->LastSelectedItemIndex(), 7) << "the next visit starts where the last one ended";
    f.Close(m);

    // Must neither read nor write the stored choice: it starts at 0 although 7 is stored, and 7 is
    // still there after it chose 4.
    auto* forgetful = f.Open(false);
    forgetful->set_SelectedItemIndex(4);
    EXPECT_EQ(forgetful->LastSelectedItemIndex(), 0) << "a menu that keeps nothing starts at item 0";
    f.Close(forgetful);
    EXPECT_EQ(rt::PlayerPrefs::GetInt(key, -1), 7);

    struct Case {
        int stored, items, expected;
    };
    // With 12 items the valid range is 0 to 11: 40 is brought down to 11, -5 up to 0, and 11, the
    // last valid index, is left alone.
    for (const Case c : {Case{40, 12, 11}, Case{-5, 12, 0}, Case{11, 12, 11}}) {
        SCOPED_TRACE(c.stored);
        rt::PlayerPrefs::SetInt(key, c.stored);
        auto* menu = f.Open(true, c.items);
        EXPECT_EQ(menu->LastSelectedItemIndex(), c.expected) << "a stored choice outside the list is brought back in";
        f.Close(menu);
    }
}

TEST(KitchenLoopTableViewBaseController, FindsSelectsAndDressesTheVisibleItems) {
    MenuFixture f;
    auto* m = f.Open(false);
    EXPECT_EQ(m->NumberOfItemsPerCell(), 3);
    m->SwitchToCellContainsItemIndex(7);
    // Item 7 sits in cell 7 / 3 = 2, and it is the cell that comes to the centre.
    EXPECT_EQ(f.view->CenterItemIndex(), 2);

    m->set_SelectedItemIndex(8);
    // The choice of 8 shows on the radio items after this refresh. Items 7 and 8 share a cell, so
    // the pair of checks below shows that the choice is kept per item and not per cell.
    m->UpdateVisibleRows();
    auto* chosen = m->GetItemWithItemIndex(8);
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->Selected());
    EXPECT_FALSE(m->GetItemWithItemIndex(7)->Selected());
    EXPECT_EQ(m->GetItemWithItemIndex(99), nullptr);

    auto sprite = rt::Sprite::Create(std::make_shared<rt::PixelTexture>(8, 8), {0, 0, 8, 8});
    m->UpdateIconWithItemIndex(6, sprite);
    EXPECT_EQ(m->GetItemWithItemIndex(6)->iconImage->sprite, sprite);
    // The lookup gives null for 99, as checked above, so the update has to pass over it without
    // touching an icon.
    m->UpdateIconWithItemIndex(99, sprite);  // not in view: nothing to dress
}

TEST(KitchenLoopTableViewBaseController, PagerButtonsTurnTheCarouselOneCell) {
    MenuFixture f;
    auto* m = f.Open(false);
    int others = 0;
    // A listener that does not belong to the menu, there to show that closing the menu removes its
    // own listener and no other.
    f.next->onClick.Add([&] { ++others; });
    f.next->onClick.Raise();
    // A turn takes several steps, so the centre is read only once the carousel has stopped, or
    // after 200 steps at the latest.
    f.world.RunUntil([&] { return f.view->CurrentState() == LoopTableView::State::Stop; }, 200);
    EXPECT_EQ(f.view->CenterItemIndex(), 1);
    f.prev->onClick.Raise();
    f.world.RunUntil([&] { return f.view->CurrentState() == LoopTableView::State::Stop; }, 200);
    EXPECT_EQ(f.view->CenterItemIndex(), 0);

    // Switching the menu off has to unhook it from the button. Next has been raised twice by the
    // end, which is the count the foreign listener must show.
    m->gameObject()->SetActive(false);
    f.next->onClick.Raise();
    EXPECT_EQ(f.view->CurrentState(), LoopTableView::State::Stop) << "a closed menu no longer turns";
    EXPECT_EQ(others, 2) << "listeners of others stay";
}

// Each call makes a separate sprite, so comparing pointers is enough to tell the icons apart.
std::shared_ptr<rt::Sprite> Icon() {
    return rt::Sprite::Create(std::make_shared<rt::PixelTexture>(4, 4), {0, 0, 4, 4});
}

TEST(NetaIconItems, LooksIconsUpByIdAndRebuildsAfterAReEnable) {
    rt::testing::World world;
    auto* go = rt::GameObject::Create("Icons");
    // The lookup maps are made when the component is enabled, so the lists have to be filled
    // before that.
    go->SetActive(false);
    auto* icons = go->AddComponent<NetaIconItems>();
    auto tuna = Icon(), natto = Icon(), natto2 = Icon(), gunkan = Icon();
    icons->nigiriNetaIconItems.push_back({});
    icons->nigiriNetaIconItems.back().itemType = SushiConfig::NigiriNetaType::Tuna;
    icons->nigiriNetaIconItems.back().icon = tuna;
    icons->gunkanNetaIconItems.resize(2);
    icons->gunkanNetaIconItems[0].itemType = SushiConfig::GunkanNetaType::Natto;
    icons->gunkanNetaIconItems[0].icon = natto;
    icons->gunkanNetaIconItems[1].itemType = SushiConfig::GunkanNetaType::Natto;
    icons->gunkanNetaIconItems[1].icon = natto2;
    icons->kitchenIconItems.push_back({});
    icons->kitchenIconItems.back().itemType = AppConst::KitchenType::Gunkan;
    icons->kitchenIconItems.back().icon = gunkan;
    go->SetActive(true);

    EXPECT_EQ(icons->GetNetaIconWithNetaId(1002), tuna);
    EXPECT_EQ(icons->GetNetaIconWithNetaId(2001), natto2) << "a later item with the same id wins";
    EXPECT_EQ(icons->GetNetaIconWithNetaId(2002), nullptr) << "a topping without an icon item has none";
    // Goes from a topping id to the icon of its kitchen: 2001 is a gunkan topping, so the gunkan
    // kitchen's icon comes back.
    EXPECT_EQ(icons->GetKitchenIconOfNetaId(2001), gunkan);
    // Only the gunkan kitchen, id 2, was given an icon, so id 1 has none.
    EXPECT_EQ(icons->GetKithenIconWithKithenId(1), nullptr);

    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(icons->GetNetaIconWithNetaId(1002), tuna) << "the maps come back after a re-enable";
    EXPECT_EQ(icons->GetKithenIconWithKithenId(2), gunkan);
}

TEST(BaseKitchenTableViewController, ScrollsOnlyWhenTheRowsDoNotAllFit) {
    struct Case {
        int rows;
        bool scrolls;
    };
    // Two cells of 240 take 480 of the 1000 available and need no scrolling; nine take 2160 and
    // do.
    for (const Case c : {Case{2, false}, Case{9, true}}) {
        SCOPED_TRACE(c.rows);
        rt::testing::World world;
        auto* canvas = uitest::MakeCanvas();
        auto* table = uitest::MakeImage(canvas, "Table", {0, 0}, {1000, 200})->gameObject();
        auto* scroll = table->AddComponent<rt::ScrollRect>();
        scroll->content = uitest::MakeRect(table, "Content", {0, 0}, {0, 200})->GetComponent<rt::RectTransform>();
        auto* view = table->AddComponent<HorizontalTableView>();
        auto* next = uitest::MakeImage(canvas, "Next", {560, 0}, {60, 60})->gameObject()->AddComponent<rt::Button>();
        auto* prev = uitest::MakeImage(canvas, "Prev", {-560, 0}, {60, 60})->gameObject()->AddComponent<rt::Button>();
        auto* go = rt::GameObject::Create("PagedMenu");
        go->SetActive(false);
        // The scroll handler shares the menu's object, and the menu passes it the number of whole
        // cells that fit.
        go->AddComponent<ScrollingEventsHandlerHorizontal>()->_tableView = view;
        auto* menu = go->AddComponent<TestPagedMenu>();
        menu->rows = c.rows;
        menu->cellPrefab = CellOfThree();
        menu->tableView = view;
        menu->nextButton = next;
        menu->prevButton = prev;
        go->SetActive(true);
        world.Step(2);
        // Only whole cells count: 1000 / 240 is a little over 4, and the cut-off fifth is left
        // out.
        EXPECT_EQ(menu->NumberOfWholeVisibleItems(), 4) << "1000 over cells of 240";
        EXPECT_EQ(go->GetComponent<ScrollingEventsHandlerHorizontal>()->NumberOfWholeVisibleItems, 4);
        EXPECT_EQ(scroll->horizontal, c.scrolls);
        EXPECT_FALSE(next->gameObject()->activeSelf()) << "the pager buttons are hidden";
        if (c.scrolls) {
            // The list opens at its first page, so there is something after it and nothing before
            // it. The buttons keep this state even though they are hidden.
            EXPECT_TRUE(next->interactable());
            EXPECT_FALSE(prev->interactable());
        }
    }
}

}  // namespace
}  // namespace sushi
