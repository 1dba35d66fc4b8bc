/*
 * Builds the menu from the decorator's two config lists and turns a tapped icon into the manager's
 * selected decoration. Initialize fills configs, and cells, clicks and lookups then address it by
 * item position, so its order must not change while cells are showing. An accepted click sets the
 * selected index, and OnSelectedItemChanged passes that item's type to MakiManager.
 */
#include "game/kitchen/maki/MakiDecoTableViewController.h"

#include <algorithm>

#include "game/kitchen/maki/MakiDecorator.h"
#include "game/kitchen/maki/MakiManager.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Log.h"
#include "runtime/ui/Button.h"

namespace sushi {

void MakiDecoTableViewController::Describe(rt::Fields<MakiDecoTableViewController>& f) {
    auto base = f.template As<KitchenLoopTableViewBaseController>();
    KitchenLoopTableViewBaseController::Describe(base);
    f.Field("decorator", &MakiDecoTableViewController::decorator).Field("iconAtlas", &MakiDecoTableViewController::iconAtlas);
}

void MakiDecoTableViewController::Initialize() {
    KitchenLoopTableViewBaseController::Initialize();
    configs.clear();
    if (const MakiDecorator* d = decorator.get()) {
        configs = d->decoConfigs;
        // Sheets follow the decorations: with 8 decorations, the first sheet is item 8. Null
        // entries are copied too and keep their position, which is why IsFilled tests the entry as
        // well as the range.
        configs.insert(configs.end(), d->rollSheetConfigs.begin(), d->rollSheetConfigs.end());
    }
    SetRowsForItems(static_cast<int>(configs.size()));
}

void MakiDecoTableViewController::Start() {
    keepLastSelectedItemIndex = true;
    KitchenLoopTableViewBaseController::Start();
    ListenToTableView([this] { OnReloaded(); });
}

bool MakiDecoTableViewController::IsFilled(int itemIndex) const {
    return itemIndex >= 0 && itemIndex < static_cast<int>(configs.size()) && configs[static_cast<size_t>(itemIndex)];
}

int MakiDecoTableViewController::IndexOfType(SushiConfig::MakiDecoType type) const {
    for (size_t i = 0; i < configs.size(); ++i)
        if (configs[i] && configs[i]->DecoType() == type) return static_cast<int>(i);
    return -1;
}

TableViewCell* MakiDecoTableViewController::GetCellForItemInTableView(LoopTableView* view, int position) {
    TableViewCell* cell = ReusableOrNewCell(view);
    if (!cell) return nullptr;
    std::vector<RadioCellItem*> radios = cell->GetComponentsInChildren<RadioCellItem>(true);
    // Slot order comes from each radio's sort value, not from the hierarchy; equal values keep the
    // order in which they were found.
    std::stable_sort(radios.begin(), radios.end(), [](const RadioCellItem* a, const RadioCellItem* b) { return a->sort < b->sort; });
    const int per = static_cast<int>(radios.size());
    // The click handler holds a handle instead of a bare pointer, so a click that arrives after
    // this controller is destroyed does nothing.
    rt::Ref<MakiDecoTableViewController> self(this);
    for (int k = 0; k < per; ++k) {
        // With 4 radios in a cell, slot 1 of position 2 is item 2 * 4 + 1 = 9. This holds only if
        // the cells all have the same number of radios.
        const int index = position * per + k;
        const bool filled = IsFilled(index);
        ShowRadioSlot(*radios[static_cast<size_t>(k)], index, filled,
                      filled ? configs[static_cast<size_t>(index)]->IconOrFrom(iconAtlas.get()) : nullptr, [self, index] {
                          if (auto* m = self.get()) m->OnItemClicked(index);
                      });
    }
    return cell;
}

void MakiDecoTableViewController::OnItemClicked(int itemIndex) {
    rt::Log::Debug("{0}.OnItemClicked: selected item:{1}", "MakiDecoTableViewController", itemIndex);
    const LoopTableView* view = tableView.get();
    // A click counts only while the table stands still. The IsFilled test also protects the
    // unchecked access to configs below.
    if (!view || view->CurrentState() != LoopTableView::State::Stop || !IsFilled(itemIndex)) return;
    set_SelectedItemIndex(itemIndex);
    // An outer sheet's tool plays its own sound.
    if (static_cast<int>(configs[static_cast<size_t>(itemIndex)]->DecoType()) <= kRollSheetIdsAbove) PlayUIButtonSE();
}

void MakiDecoTableViewController::OnSelectedItemChanged(int index) {
    KitchenLoopTableViewBaseController::OnSelectedItemChanged(index);
    UpdateVisibleRows();
    // The manager ignores a type it already holds, so selecting the same decoration again raises
    // no event.
    if (IsFilled(index)) MakiManager::Instance()->SetSelectedDecoType(configs[static_cast<size_t>(index)]->DecoType());
}

void MakiDecoTableViewController::OnReloaded() {
    // An empty list must leave here, because std::clamp is undefined when its upper bound (-1) is
    // below its lower one (0). With 9 items, a stored 12 becomes 8.
    if (configs.empty()) return;
    // The stored choice is kept within the list (a shorter menu than last time).
    const int index = std::clamp(LastSelectedItemIndex(), 0, static_cast<int>(configs.size()) - 1);
    SwitchToCellContainsItemIndex(index);
    set_SelectedItemIndex(index);
}

RT_REGISTER_COMPONENT(MakiDecoTableViewController);

}  // namespace sushi
