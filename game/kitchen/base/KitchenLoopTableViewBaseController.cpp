/*
 * Runs the selection and paging of an icon carousel. Enabling adds listeners to the pager buttons
 * that play the click sound and scroll the table, and disabling takes them off again.
 * ShowRadioSlot fills one item of a cell and marks it against _selectedItemIndex, while
 * UpdateVisibleRows refreshes the marks of cells already in view. With keepLastSelectedItemIndex,
 * the remembered index is loaded from the player prefs on first request, follows selection changes
 * and is written back on destroy.
 */
#include "game/kitchen/base/KitchenLoopTableViewBaseController.h"

#include <algorithm>

#include <fmt/format.h>

#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/platform/PlayerPrefs.h"

namespace sushi {

std::string KitchenLoopTableViewBaseController::LastSelectedItemIndexKey(std::string_view className) {
    return fmt::format("LastSelectedItemIndex_{0}", className);
}

void KitchenLoopTableViewBaseController::OnEnable() {
    rt::Ref<KitchenLoopTableViewBaseController> self(this);
    if (auto* b = nextButton.get()) {
        _nextListener = b->onClick.Add([self] {
            if (auto* c = self.get()) {
                c->PlayUIButtonSE();
                if (auto* t = c->tableView.get()) t->ScrollToLeftCell();
            }
        });
        // Keeps the very button that got the listener, so OnDisable removes it from there even if
        // nextButton has been pointed at another button since.
        _listenedNext = nextButton;
    }
    if (auto* b = prevButton.get()) {
        _prevListener = b->onClick.Add([self] {
            if (auto* c = self.get()) {
                c->PlayUIButtonSE();
                if (auto* t = c->tableView.get()) t->ScrollToRightCell();
            }
        });
        _listenedPrev = prevButton;
    }
}

void KitchenLoopTableViewBaseController::OnDisable() {
    if (auto* b = _listenedNext.get()) b->onClick.Remove(_nextListener);
    if (auto* b = _listenedPrev.get()) b->onClick.Remove(_prevListener);
    _listenedNext.reset();
    _listenedPrev.reset();
}

void KitchenLoopTableViewBaseController::OnDestroy() {
    if (keepLastSelectedItemIndex) SaveLastSelectedItemIndex();
}

TableViewCell* KitchenLoopTableViewBaseController::ReusableOrNewCell(LoopTableView* view) {
    if (TableViewCell* cell = view->GetReusableCell("TableViewCell")) return cell;
    const rt::GameObject* prefab = cellPrefab.get();
    if (!prefab) return nullptr;
    TableViewCell* cell = rt::Instantiate(prefab)->GetComponent<TableViewCell>();
    // Counts only cells made here; a reused cell was counted when it was made.
    if (cell) ++_numberOfCellInstances;
    return cell;
}

void KitchenLoopTableViewBaseController::SetRowsForItems(int itemCount) {
    const int per = NumberOfItemsPerCell();
    // Rounds up so a part-filled last row still gets a cell: 10 items at 4 per cell give (10 + 3)
    // / 4 = 3 rows. Without items per cell there are no rows, which also avoids dividing by zero.
    _numRows = per > 0 ? (itemCount + per - 1) / per : 0;
}

void KitchenLoopTableViewBaseController::ListenToTableView(std::function<void()> onReloaded) {
    LoopTableView* view = tableView.get();
    if (!view) return;
    rt::Ref<KitchenLoopTableViewBaseController> self(this);
    view->OnReloadCompleted = [self, onReloaded = std::move(onReloaded)] {
        if (self.get() && onReloaded) onReloaded();
    };
    view->set_OnInitializationCompleted([self] {
        if (auto* m = self.get())
            if (auto* t = m->tableView.get()) t->set_DataSource(m);
    });
}

void KitchenLoopTableViewBaseController::ShowRadioSlot(RadioCellItem& radio, int itemIndex, bool filled,
                                                       std::shared_ptr<rt::Sprite> icon, std::function<void()> onClick) {
    radio.set_ItemIndex(itemIndex);
    auto* button = radio.GetComponent<rt::Button>();
    // Cells are reused, so the click of the item shown here before must go first, or one tap would
    // run both.
    if (button) button->onClick.Clear();
    if (!filled) {
        if (button) button->set_interactable(false);
        radio.set_Selected(false);
        radio.set_IconSprite(nullptr);
        return;
    }
    if (button) {
        button->set_interactable(true);
        button->onClick.Add(std::move(onClick));
    }
    radio.set_Selected(itemIndex == _selectedItemIndex);
    radio.set_IconSprite(std::move(icon));
}

void KitchenLoopTableViewBaseController::Initialize() {
    LoopTableViewBaseController::Initialize();
    // Back to the "not counted" mark, so the next NumberOfItemsPerCell reads the template again.
    _numberOfItemsPerCell = -1;
}

void KitchenLoopTableViewBaseController::set_SelectedItemIndex(int value) {
    // Choosing the selected item again does not reach OnSelectedItemChanged; overrides hear real
    // changes only.
    if (value == _selectedItemIndex) return;
    _selectedItemIndex = value;
    OnSelectedItemChanged(value);
}

void KitchenLoopTableViewBaseController::OnSelectedItemChanged(int index) {
    if (keepLastSelectedItemIndex) _lastSelectedItemIndex = index;
}

int KitchenLoopTableViewBaseController::LastSelectedItemIndex() {
    // -1 means not asked for yet. Once set, by a load here or by a selection change, the value is
    // returned without reading the prefs again.
    if (_lastSelectedItemIndex == -1) {
        int index = keepLastSelectedItemIndex ? LoadLastSelectedItemIndex() : 0;
        // A choice stored by another version of the menu may lie past its items now.
        const int items = NumberOfSelectableItems();
        // With 8 items a stored 12 becomes 7. When the item count is unknown (0) there is no upper
        // limit to apply, so only negative values are raised to 0.
        index = items > 0 ? std::clamp(index, 0, items - 1) : std::max(0, index);
        _lastSelectedItemIndex = index;
    }
    return _lastSelectedItemIndex;
}

int KitchenLoopTableViewBaseController::LoadLastSelectedItemIndex() const {
    const std::string key = GetKeyNameOfLastSelectedItemIndex();
    if (key.empty()) return 0;
    return rt::PlayerPrefs::GetInt(key, 0);
}

void KitchenLoopTableViewBaseController::SaveLastSelectedItemIndex() {
    const std::string key = GetKeyNameOfLastSelectedItemIndex();
    if (key.empty()) return;
    // Goes through the getter rather than the field: if nothing was selected during this visit,
    // the stored choice is loaded and written back instead of -1.
    const int index = LastSelectedItemIndex();
    rt::PlayerPrefs::SetInt(key, index);
    if (!rt::PlayerPrefs::Save())
        rt::Log::Warning("{0}: the last selected item could not be saved", rt::ComponentRegistry::NameOf(type()));
}

int KitchenLoopTableViewBaseController::NumberOfItemsPerCell() {
    // Counts the radio items in the template once, inactive ones included. A missing template
    // gives 0, and that too is kept until Initialize resets it, since only negative values trigger
    // a count.
    if (_numberOfItemsPerCell < 0)
        _numberOfItemsPerCell =
            cellPrefab ? static_cast<int>(cellPrefab->GetComponentsInChildren<RadioCellItem>(true).size()) : 0;
    return _numberOfItemsPerCell;
}

void KitchenLoopTableViewBaseController::SwitchToCellContainsItemIndex(int itemIndex) {
    auto* t = tableView.get();
    if (!t) return;
    const int per = NumberOfItemsPerCell();
    // Integer division finds the cell: at 4 items per cell, item 7 is in cell 1 and item 8 in cell
    // 2.
    t->SetCenterItemIndex(per == 0 ? 0 : itemIndex / per);
}

void KitchenLoopTableViewBaseController::UpdateVisibleRows() {
    auto* t = tableView.get();
    if (!t) return;
    // Cells out of view are left alone; ShowRadioSlot works out the mark afresh when it fills a
    // slot.
    for (const auto& c : t->GetVisibleCells())
        if (c.Cell)
            for (auto* item : c.Cell->GetComponentsInChildren<RadioCellItem>(true))
                item->set_Selected(item->ItemIndex() == _selectedItemIndex);
}

RadioCellItem* KitchenLoopTableViewBaseController::GetItemWithItemIndex(int itemIndex) const {
    auto* t = tableView.get();
    if (!t) return nullptr;
    // Searches the visible cells only, so an item scrolled out of view gives null, and
    // UpdateIconWithItemIndex then changes nothing.
    for (const auto& c : t->GetVisibleCells())
        if (c.Cell)
            for (auto* item : c.Cell->GetComponentsInChildren<RadioCellItem>(true))
                if (item->ItemIndex() == itemIndex) return item;
    return nullptr;
}

void KitchenLoopTableViewBaseController::UpdateIconWithItemIndex(int itemIndex, std::shared_ptr<rt::Sprite> sprite) {
    rt::Log::Debug("{0}: UpdateIconWithItemIndex: itemIndex={1} sprite={2}", rt::ComponentRegistry::NameOf(type()),
                   itemIndex, sprite ? sprite->GetInstanceID() : 0);
    if (auto* item = GetItemWithItemIndex(itemIndex)) item->set_IconSprite(std::move(sprite));
}

void KitchenLoopTableViewBaseController::PlayUIButtonSE() {
    if (auto* se = uiButtonSE.get()) se->Play();
}

RT_REGISTER_COMPONENT(KitchenLoopTableViewBaseController);

}  // namespace sushi
