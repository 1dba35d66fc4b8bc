/*
 * Fills the looping menu with filling icons and turns taps into a selection, a dropped piece or
 * the camera. The table view asks for its cells once it is initialized, and the remembered choice
 * is restored when its first reload with items completes. A selection change passes the filling
 * type to MakiManager, where the spawner reads it, so a tap must select before it spawns. The item
 * list is a copy of the spawner's configs, and an item's index is its row times the items per cell
 * plus its place in the cell.
 */
#include "game/kitchen/maki/MakiNetaTableViewController.h"

#include <algorithm>

#include "game/app/AppConst.h"
#include "game/kitchen/maki/MakiManager.h"
#include "game/kitchen/maki/MakiNetaSpawner.h"
#include "game/kitchen/maki/MakiUIHandler.h"
#include "game/ui/tableview/TableViewCell.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

using NetaType = SushiConfig::MakiNetaType;

void MakiNetaTableViewController::Start() {
    KitchenLoopTableViewBaseController::Start();
    keepLastSelectedItemIndex = true;
    // The callbacks hold a Ref instead of a bare pointer and do nothing when it no longer yields
    // the controller.
    rt::Ref<MakiNetaTableViewController> self(this);
    if (LoopTableView* view = tableView.get()) {
        view->OnReloadCompleted = [self] {
            if (auto* m = self.get()) m->RestoreSelection();
        };
        view->set_OnInitializationCompleted([self] {
            if (auto* m = self.get())
                if (LoopTableView* v = m->tableView.get()) v->set_DataSource(m);
        });
    }
}

void MakiNetaTableViewController::OnEnable() {
    KitchenLoopTableViewBaseController::OnEnable();
    EventManager::Instance()->StartListening(AppConst::EVENT_MAKI_PHOTO_TAKEN, this, &MakiNetaTableViewController::OnPhotoTaken);
}

void MakiNetaTableViewController::OnDisable() {
    EventManager::Instance()->StopListening(AppConst::EVENT_MAKI_PHOTO_TAKEN, this, &MakiNetaTableViewController::OnPhotoTaken);
    KitchenLoopTableViewBaseController::OnDisable();
}

// Rows are rounded up so that a partly filled last row counts: 13 items at 5 per cell give (13 +
// 4) / 5 = 3. The lower bound of 1 prevents a division by zero.
void MakiNetaTableViewController::Initialize() {
    KitchenLoopTableViewBaseController::Initialize();
    configs.clear();
    if (MakiNetaSpawner* spawner = netaSpawner.get()) configs = spawner->netaConfigs;
    const int per = std::max(1, NumberOfItemsPerCell());
    _numRows = (static_cast<int>(configs.size()) + per - 1) / per;
}

int MakiNetaTableViewController::IndexOfType(NetaType type) const {
    for (size_t i = 0; i < configs.size(); ++i)
        if (const MakiNetaConfig* c = configs[i].get(); c && c->NetaType() == type) return static_cast<int>(i);
    return 0;
}

void MakiNetaTableViewController::RestoreSelection() {
    // An empty menu leaves the flag unset, so a later reload can still restore. After that,
    // reloads must not override what the player has chosen since.
    if (_restored || configs.empty()) return;
    _restored = true;
    int index = LastSelectedItemIndex();
    const MakiNetaConfig* config = configs[static_cast<size_t>(index)].get();
    const NetaType type = config ? config->NetaType() : NetaType::None;
    // A photo that is gone, or the camera (which drops nothing), is no filling to start with.
    if ((type == NetaType::Photo && !MakiManager::Instance()->GetPhotoNetaTexture(nullptr)) || type == NetaType::Camera)
        index = 0;
    SwitchToCellContainsItemIndex(index);
    set_SelectedItemIndex(index);
}

// The rows are refreshed even for an index outside the menu, but the manager then keeps its former
// type.
void MakiNetaTableViewController::OnSelectedItemChanged(int index) {
    KitchenLoopTableViewBaseController::OnSelectedItemChanged(index);
    UpdateVisibleRows();
    if (index < 0 || index >= static_cast<int>(configs.size())) return;
    if (const MakiNetaConfig* config = configs[static_cast<size_t>(index)].get())
        MakiManager::Instance()->SetSelectedNetaType(config->NetaType());
}

TableViewCell* MakiNetaTableViewController::GetCellForItemInTableView(LoopTableView* view, int position) {
    TableViewCell* cell = nullptr;
    const rt::GameObject* prefab = cellPrefab.get();
    if (!prefab) return nullptr;
    // Asks the view for a used cell of this template's kind first; a new one is made when there is
    // none to hand out.
    if (const auto* own = prefab->GetComponent<TableViewCell>()) cell = view->GetReusableCell(own->reuseIdentifier());
    if (!cell) {
        rt::GameObject* go = rt::Instantiate(prefab);
        go->set_name("Cell_" + std::to_string(_numberOfCellInstances++));
        cell = go->GetComponent<TableViewCell>();
        if (!cell) return nullptr;
    }
    const int per = std::max(1, NumberOfItemsPerCell());
    // A position is empty past the end of the menu, at a null config, or at one of type None.
    auto isEmpty = [&](int item) {
        return item >= static_cast<int>(configs.size()) || !configs[static_cast<size_t>(item)] ||
               configs[static_cast<size_t>(item)]->NetaType() == NetaType::None;
    };
    bool anyEmpty = false;
    // At 5 items per cell, row 2 covers items 10 to 14; with 13 configs the last two are empty and
    // the whole row is arranged by sort2.
    for (int i = 0; i < per; ++i) anyEmpty = anyEmpty || isEmpty(position * per + i);
    std::vector<RadioCellItem*> items = cell->GetComponentsInChildren<RadioCellItem>(true);
    // The sorted order decides which item object gets which index, so it has to be settled before
    // the loop below hands them out.
    std::stable_sort(items.begin(), items.end(), [anyEmpty](const RadioCellItem* a, const RadioCellItem* b) {
        return anyEmpty ? a->sort2 < b->sort2 : a->sort < b->sort;
    });
    rt::Ref<MakiNetaTableViewController> self(this);
    for (size_t i = 0; i < items.size(); ++i) {
        RadioCellItem* item = items[i];
        const int index = position * per + static_cast<int>(i);
        item->set_ItemIndex(index);
        rt::GameObject* go = item->gameObject();
        if (isEmpty(index)) {
            go->SetActive(false);
            continue;
        }
        go->SetActive(true);
        if (auto* button = go->GetComponent<rt::Button>()) {
            button->set_interactable(true);
            // A reused cell still carries the handler of the row it showed before; without
            // clearing, a tap would also act on that old index.
            button->onClick.Clear();
            button->onClick.Add([self, index] {
                if (auto* m = self.get()) m->OnItemClicked(index);
            });
        }
        item->set_Selected(index == _selectedItemIndex);
        MakiNetaConfig* config = configs[static_cast<size_t>(index)].get();
        // The photo item prefers the picture taken. Without one it falls back like the others to
        // the config's icon or the atlas, and last to a plain colour.
        std::shared_ptr<rt::Sprite> icon = config->NetaType() == NetaType::Photo ? MakiManager::Instance()->GetPhotoNetaIcon() : nullptr;
        if (!icon) icon = config->IconOrFrom(iconAtlas.get());
        if (icon) item->set_IconSprite(icon);
        else if (rt::Image* image = item->iconImage.get()) image->color = config->iconColor;
    }
    // A cell with gaps is this row's own: it is not handed to another row.
    cell->set_NotReusable(anyEmpty);
    return cell;
}

void MakiNetaTableViewController::OnItemClicked(int index) {
    rt::Log::Debug("{0}.OnItemClicked: selected item:{1}", "MakiNetaTableViewController", index);
    const LoopTableView* view = tableView.get();
    // Taps count only while the menu is at rest; during a scroll they are dropped.
    if (!view || view->CurrentState() != LoopTableView::State::Stop) return;
    if (index < 0 || index >= static_cast<int>(configs.size()) || !configs[static_cast<size_t>(index)]) return;
    // Returning here leaves the previous filling selected, so the camera item never becomes the
    // type to drop.
    if (configs[static_cast<size_t>(index)]->NetaType() == NetaType::Camera) {
        if (MakiUIHandler* handler = makiUIHandler.get()) handler->OnCameraButtonClicked();
        return;
    }
    set_SelectedItemIndex(index);
    if (MakiNetaSpawner* spawner = netaSpawner.get()) spawner->Spawn();
}

// Selects the photo item, brings its cell into view and replaces its icon if the manager has one.
// Without a photo item in the menu the index is 0, so the first item is used.
void MakiNetaTableViewController::OnPhotoTaken() {
    const int index = IndexOfType(NetaType::Photo);
    set_SelectedItemIndex(index);
    SwitchToCellContainsItemIndex(index);
    if (auto icon = MakiManager::Instance()->GetPhotoNetaIcon()) UpdateIconWithItemIndex(index, icon);
}

void MakiNetaTableViewController::SelectPhotoNetaItem() {
    PlayUIButtonSE();
    const int index = IndexOfType(NetaType::Photo);
    set_SelectedItemIndex(index);
    // The view scrolls by row, so the item index is divided down: item 7 at 5 per cell is in row
    // 1.
    if (LoopTableView* view = tableView.get()) view->ScrollToItemIndex(index / std::max(1, NumberOfItemsPerCell()));
}

// Selection alone, with no button sound and no scrolling.
void MakiNetaTableViewController::SelectPhotoNeta() { set_SelectedItemIndex(IndexOfType(NetaType::Photo)); }

// Gives no point while the menu moves, or when the item has no active object on screen to tap.
std::optional<rt::Vec2> MakiNetaTableViewController::AutoplayPointOfItem(int itemIndex) const {
    const LoopTableView* view = tableView.get();
    if (!view || view->CurrentState() != LoopTableView::State::Stop) return std::nullopt;
    const RadioCellItem* item = GetItemWithItemIndex(itemIndex);
    if (!item || !item->isActiveAndEnabled()) return std::nullopt;
    const auto* rect = item->GetComponent<rt::RectTransform>();
    if (!rect) return std::nullopt;
    const rt::Vec2 centre = rect->ScreenRect().center();
    // Something lying over the item's centre would take the tap instead, so the point is given
    // only if the item itself is hit there.
    if (!rt::EventSystem::current().IsPointerOverObject(centre, item->gameObject(), true)) return std::nullopt;
    return centre;
}

RT_REGISTER_COMPONENT(MakiNetaTableViewController);

}  // namespace sushi
