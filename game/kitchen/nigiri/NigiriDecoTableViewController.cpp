/*
 * Fills a looping table with radio icons and passes the chosen one on as the kitchen's decoration.
 * Initialize copies the decorator's list, and the indices used by cells, clicks and the stored
 * choice all refer to that copy. Clicks and reloads both set the selected index;
 * OnSelectedItemChanged redraws the rows and hands the type to NigiriManager, whose event
 * NigiriDecorator listens to.
 */
#include "game/kitchen/nigiri/NigiriDecoTableViewController.h"

#include <algorithm>

#include "game/kitchen/nigiri/NigiriDecorator.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/ui/Button.h"

namespace sushi {

void NigiriDecoTableViewController::Describe(rt::Fields<NigiriDecoTableViewController>& f) {
    auto base = f.template As<KitchenLoopTableViewBaseController>();
    KitchenLoopTableViewBaseController::Describe(base);
    f.Field("decorator", &NigiriDecoTableViewController::decorator);
}

void NigiriDecoTableViewController::Initialize() {
    KitchenLoopTableViewBaseController::Initialize();
    // A copy: entries added to the decorator's list later do not appear here. Without a decorator
    // the menu has no rows to fill.
    if (const NigiriDecorator* d = decorator.get()) configs = d->decoConfigs;
    SetRowsForItems(static_cast<int>(configs.size()));
}

void NigiriDecoTableViewController::Start() {
    keepLastSelectedItemIndex = true;
    KitchenLoopTableViewBaseController::Start();
    ListenToTableView([this] { OnReloaded(); });
}

bool NigiriDecoTableViewController::IsFilled(int itemIndex) const {
    // The last test catches a null entry inside the list, which takes up a slot but cannot be
    // chosen.
    return itemIndex >= 0 && itemIndex < static_cast<int>(configs.size()) && configs[static_cast<size_t>(itemIndex)];
}

TableViewCell* NigiriDecoTableViewController::GetCellForItemInTableView(LoopTableView* view, int position) {
    TableViewCell* cell = ReusableOrNewCell(view);
    if (!cell) return nullptr;
    std::vector<RadioCellItem*> radios = cell->GetComponentsInChildren<RadioCellItem>(true);
    // The slot number follows the sort value, not the place in the hierarchy; equal values keep
    // the order in which they were found.
    std::stable_sort(radios.begin(), radios.end(), [](const RadioCellItem* a, const RadioCellItem* b) { return a->sort < b->sort; });
    const int per = static_cast<int>(radios.size());
    rt::Ref<NigiriDecoTableViewController> self(this);
    for (int k = 0; k < per; ++k) {
        // With 4 radios per cell, slot 1 of position 2 is item 9. In a list of 10 that is the last
        // filled one, and slots 2 and 3 are shown unfilled.
        const int index = position * per + k;
        const bool filled = IsFilled(index);
        ShowRadioSlot(*radios[static_cast<size_t>(k)], index, filled, filled ? configs[static_cast<size_t>(index)]->Icon() : nullptr,
                      [self, index] {
                          if (auto* m = self.get()) m->OnItemClicked(index);
                      });
    }
    return cell;
}

void NigiriDecoTableViewController::OnItemClicked(int itemIndex) {
    rt::Log::Debug("{0}.OnItemClicked: selected item:{1}", "NigiriDecoTableViewController", itemIndex);
    const LoopTableView* view = tableView.get();
    // A click counts only while the table stands still and on a filled slot.
    if (!view || view->CurrentState() != LoopTableView::State::Stop || !IsFilled(itemIndex)) return;
    set_SelectedItemIndex(itemIndex);
    PlayUIButtonSE();
}

void NigiriDecoTableViewController::OnSelectedItemChanged(int index) {
    KitchenLoopTableViewBaseController::OnSelectedItemChanged(index);
    UpdateVisibleRows();
    if (IsFilled(index)) NigiriManager::Instance()->SetSelectedDecoType(configs[static_cast<size_t>(index)]->decoType);
}

void NigiriDecoTableViewController::OnReloaded() {
    // An empty list would give clamp an upper bound of -1 below its lower bound of 0, which is
    // undefined.
    if (configs.empty()) return;
    // The stored choice is kept within the list (a shorter menu than last time).
    const int index = std::clamp(LastSelectedItemIndex(), 0, static_cast<int>(configs.size()) - 1);
    LoopTableView* view = tableView.get();
    const bool scrolls = view && view->CanScroll();
    if (scrolls) SwitchToCellContainsItemIndex(index);
    set_SelectedItemIndex(index);
    // With nothing to scroll to, the paging buttons go; a missing table is treated the same way.
    if (!scrolls) {
        if (rt::Button* next = nextButton.get()) next->gameObject()->SetActive(false);
        if (rt::Button* prev = prevButton.get()) prev->gameObject()->SetActive(false);
    }
}

RT_REGISTER_COMPONENT(NigiriDecoTableViewController);

}  // namespace sushi
