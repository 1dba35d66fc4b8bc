// How the gunkan menu lays out a cell with empty slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/kitchen/gunkan/GunkanNetaTableViewController.h"
#include "game/kitchen/gunkan/GunkanNozzleConfig.h"
#include "game/kitchen/gunkan/GunkanNozzleController.h"
#include "game/ui/tableview/LoopTableView.h"
#include "game/ui/tableview/RadioCellItem.h"
#include "game/ui/tableview/TableViewCell.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/HorizontalLayoutGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/VerticalLayoutGroup.h"
#include "tests/support/World.h"

namespace sushi {

// The menu with its items taken from the nozzles now, as it does when it starts.
class MenuUnderTest : public GunkanNetaTableViewController {
public:
    // Makes the inherited Initialize callable from the test, which has to run it by hand because
    // the menu object is never activated.
    void TakeItems() { Initialize(); }
};
RT_REGISTER_COMPONENT(MenuUnderTest);

namespace {

using NetaType = SushiConfig::GunkanNetaType;
// Both rows start from this value, which differs from 120 and -120, so a row whose spacing was
// changed can be told from one left alone.
constexpr float kSpacing = 10;

// The parent may be null, which makes the node a root, as the cell itself is. Otherwise the node
// is attached with its local placement unchanged.
rt::GameObject* Node(const std::string& name, rt::Transform* parent) {
    auto* go = rt::GameObject::CreateDetached(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->AddComponent<rt::RectTransform>();
    return go;
}

// k counts across both rows, 0 to 4, and both sort values take it, so a slot's number matches its
// place in the first five entries of the list.
void Slot(int k, rt::Transform* parent) {
    auto* slot = Node("Item" + std::to_string(k), parent);
    slot->AddComponent<rt::Image>();
    auto* radio = slot->AddComponent<RadioCellItem>();
    radio->sort = radio->sort2 = k;
}

// Five slots: a top row of three, and a bottom row whose two slots sit in pockets of their own,
// so the fifth slot's row is two levels above it and the third slot's row is its parent.
rt::GameObject* CellOfFive() {
    auto* cell = Node("Cell", nullptr);
    cell->AddComponent<TableViewCell>();
    cell->AddComponent<rt::VerticalLayoutGroup>();
    auto* top = Node("Top", cell->transform());
    top->AddComponent<rt::HorizontalLayoutGroup>()->spacing = kSpacing;
    for (int k = 0; k < 3; ++k) Slot(k, top->transform());
    auto* bottom = Node("Bottom", cell->transform());
    bottom->AddComponent<rt::HorizontalLayoutGroup>()->spacing = kSpacing;
    for (int k = 3; k < 5; ++k) Slot(k, Node("Pocket" + std::to_string(k), bottom->transform())->transform());
    return cell;
}

// Only the third and fifth slots affect spacing: an empty third sets the top row to 120, an empty
// fifth sets the bottom row to -120. With two items, slots 2, 3 and 4 are empty, so both rows
// change and two icons are left. It makes no difference whether a slot is empty because the list
// ended or because its entry is None.
TEST(GunkanNetaTableViewController, ACellWithEmptySlotsSpacesItsRowsForTheIconsLeft) {
    struct Case {
        const char* what;
        std::vector<NetaType> items;  // the menu's whole list; the cell shows row 0
        float top, bottom;            // the rows' spacing afterwards
        int shown;
    };
    const NetaType I = NetaType::Ikura, N = NetaType::None;
    const Case cases[] = {
        {"a full row keeps its spacing", {I, I, I, I, I}, kSpacing, kSpacing, 5},
        {"the fifth slot empty (past the list)", {I, I, I, I}, kSpacing, -120, 4},
        {"the third slot empty, an empty entry", {I, I, N, I, I}, 120, kSpacing, 4},
        {"two icons alone", {I, I}, 120, -120, 2},
        {"the fourth slot empty changes no spacing", {I, I, I, N, I}, kSpacing, kSpacing, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a world of its own, so no menu or cell carries over to the next.
        rt::testing::World world;
        auto* go = rt::GameObject::Create("Menu");
        // Left inactive throughout, so the items are taken only by the TakeItems call.
        go->SetActive(false);
        auto* view = rt::GameObject::Create("Table");
        view->AddComponent<rt::RectTransform>();
        auto* table = view->AddComponent<LoopTableView>();
        auto* nozzles = go->AddComponent<GunkanNozzleController>();
        for (NetaType t : c.items) {
            auto* config = rt::GameObject::CreateDetached("Config")->AddComponent<GunkanNozzleConfig>();
            config->itemType = t;
            nozzles->configs.emplace_back(config);
        }
        auto* menu = go->AddComponent<MenuUnderTest>();
        menu->cellPrefab = CellOfFive();
        menu->nozzleController = nozzles;
        menu->tableView = table;
        // Has to come after the configs, the cell prefab and the table are set.
        menu->TakeItems();
        TableViewCell* cell = menu->GetCellForItemInTableView(table, 0);
        ASSERT_NE(cell, nullptr);
        const auto* top = cell->transform()->Find("Top")->GetComponent<rt::LayoutGroup>();
        const auto* bottom = cell->transform()->Find("Bottom")->GetComponent<rt::LayoutGroup>();
        EXPECT_EQ(top->spacing, c.top);
        EXPECT_EQ(bottom->spacing, c.bottom);
        int shown = 0;
        // Hidden slots are searched too, and each slot's own flag is added as 0 or 1, whatever the
        // state of its parents.
        for (auto* radio : cell->GetComponentsInChildren<RadioCellItem>(true)) shown += radio->gameObject()->activeSelf();
        EXPECT_EQ(shown, c.shown);
        // A cell with any hidden slot is kept out of reuse, even when its spacing is unchanged, as
        // in the case of the empty fourth slot.
        EXPECT_EQ(cell->NotReusable(), c.shown < 5);
    }
}

}  // namespace
}  // namespace sushi
