/*
 * Runs the looping menu from which the poured topping is picked. The entries are copied from the
 * nozzle controller and laid out several to a cell, and the chosen one's type is written to
 * GunkanManager. Clicks, reloads and newly taken photos all end in the same selection setter. The
 * menu hides while a nozzle is pouring and returns some time after it stops.
 */
#include "game/kitchen/gunkan/GunkanNetaTableViewController.h"

#include <algorithm>

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/kitchen/gunkan/GunkanManager.h"
#include "game/kitchen/gunkan/GunkanNozzleControllerBase.h"
#include "game/kitchen/gunkan/GunkanUIHandler.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/LayoutGroup.h"

namespace sushi {

using NetaType = SushiConfig::GunkanNetaType;

void GunkanNetaTableViewController::Describe(rt::Fields<GunkanNetaTableViewController>& f) {
    // The base class describes its own fields first, through a view of the same field list.
    auto base = f.template As<KitchenLoopTableViewBaseController>();
    KitchenLoopTableViewBaseController::Describe(base);
    f.Field("nozzleController", &GunkanNetaTableViewController::nozzleController)
        .Field("tableViewAppearanceController", &GunkanNetaTableViewController::tableViewAppearanceController)
        .Field("gunkanUIHandler", &GunkanNetaTableViewController::gunkanUIHandler);
}

void GunkanNetaTableViewController::Initialize() {
    KitchenLoopTableViewBaseController::Initialize();
    // The nozzles have already dropped the camera's entries on a device without one.
    if (const GunkanNozzleControllerBase* nozzles = nozzleController.get()) configs = nozzles->configs;
    // The row count depends on the entries, so they are copied first; without a nozzle controller
    // the list stays as it was.
    SetRowsForItems(static_cast<int>(configs.size()));
}

void GunkanNetaTableViewController::Start() {
    // Set ahead of the base class's Start, so that the setting is already in place when that runs.
    // OnReloaded relies on the remembered index.
    keepLastSelectedItemIndex = true;
    KitchenLoopTableViewBaseController::Start();
    if (GunkanNozzleControllerBase* nozzles = nozzleController.get()) {
        rt::Ref<GunkanNetaTableViewController> self(this);
        _nozzleListener = nozzles->OnNozzleActiveChanged().Add([self](bool active) {
            if (auto* m = self.get()) m->OnNozzleActiveChanged(active);
        });
        // Kept so that OnDestroy removes the listener from the controller it was added to. This
        // subscription lasts from Start to destruction, while the photo event is followed only
        // while the menu is enabled.
        _listenedNozzles = nozzles;
    }
    LoopTableView* view = tableView.get();
    if (!view) return;
    rt::Ref<GunkanNetaTableViewController> self(this);
    // Put in place before the data source is handed over below, so a reload that this brings on is
    // not missed.
    view->OnReloadCompleted = [self] {
        if (auto* m = self.get()) m->OnReloaded();
    };
    view->set_OnInitializationCompleted([self] {
        if (auto* m = self.get())
            if (auto* t = m->tableView.get()) t->set_DataSource(m);
    });
}

void GunkanNetaTableViewController::OnEnable() {
    KitchenLoopTableViewBaseController::OnEnable();
    EventManager::Instance()->StartListening(AppConst::EVENT_GUNKAN_PHOTO_TAKEN, this, &GunkanNetaTableViewController::OnPhotoTaken);
}

void GunkanNetaTableViewController::OnDisable() {
    KitchenLoopTableViewBaseController::OnDisable();
    EventManager::Instance()->StopListening(AppConst::EVENT_GUNKAN_PHOTO_TAKEN, this, &GunkanNetaTableViewController::OnPhotoTaken);
}

void GunkanNetaTableViewController::OnDestroy() {
    if (GunkanNozzleControllerBase* nozzles = _listenedNozzles.get()) nozzles->OnNozzleActiveChanged().Remove(_nozzleListener);
    KitchenLoopTableViewBaseController::OnDestroy();
}

// Gives the first entry of that type, or -1 when there is none; null entries are passed over.
int GunkanNetaTableViewController::ItemIndexOf(NetaType type) const {
    for (size_t i = 0; i < configs.size(); ++i)
        if (const GunkanNozzleConfig* c = configs[i].get(); c && c->itemType == type) return static_cast<int>(i);
    return -1;
}

bool GunkanNetaTableViewController::IsEmptySlot(int itemIndex) const {
    // The last cell can reach past the end of the list: with 10 entries and 6 icons to a cell, the
    // second cell covers 6 to 11, and 10 and 11 are empty.
    if (itemIndex < 0 || itemIndex >= static_cast<int>(configs.size())) return true;
    const GunkanNozzleConfig* c = configs[static_cast<size_t>(itemIndex)].get();
    return !c || c->itemType == NetaType::None;
}

namespace {

// The layout group `levels` parents above `slot`, when there is one there.
void SetSpacingAbove(rt::Transform* slot, int levels, float spacing) {
    rt::Transform* t = slot;
    for (int i = 0; i < levels && t; ++i) t = t->parent();
    if (!t) return;
    if (auto* group = t->GetComponent<rt::LayoutGroup>()) group->spacing = spacing;
}

}  // namespace

TableViewCell* GunkanNetaTableViewController::GetCellForItemInTableView(LoopTableView* view, int position) {
    TableViewCell* cell = ReusableOrNewCell(view);
    if (!cell) return nullptr;
    std::vector<RadioCellItem*> radios = cell->GetComponentsInChildren<RadioCellItem>(true);
    const int per = static_cast<int>(radios.size());
    bool hasEmpty = false;
    // Gaps are looked for before sorting, because one empty slot switches the whole cell to its
    // second icon order.
    for (int k = 0; k < per; ++k) hasEmpty = hasEmpty || IsEmptySlot(position * per + k);
    std::stable_sort(radios.begin(), radios.end(), [hasEmpty](const RadioCellItem* a, const RadioCellItem* b) {
        return hasEmpty ? a->sort2 < b->sort2 : a->sort < b->sort;
    });
    rt::Ref<GunkanNetaTableViewController> self(this);
    for (int k = 0; k < per; ++k) {
        RadioCellItem* radio = radios[static_cast<size_t>(k)];
        // Items are numbered through the cells in turn: with 6 icons each, the third icon (k = 2)
        // of position 1 is item 8.
        const int index = position * per + k;
        if (IsEmptySlot(index)) {
            radio->gameObject()->SetActive(false);
            // The row's layout closes up around the gap, so the icons left keep their places.
            if (k == 4) SetSpacingAbove(radio->transform(), 2, -120);
            else if (k == 2) SetSpacingAbove(radio->transform(), 1, 120);
            continue;
        }
        // A reused cell may have had this icon hidden for an earlier row.
        radio->gameObject()->SetActive(true);
        if (auto* button = radio->GetComponent<rt::Button>()) {
            // Clearing drops the handler of the row the cell showed before; otherwise one click
            // would also select that row's item.
            button->onClick.Clear();
            button->onClick.Add([self, index] {
                if (auto* m = self.get()) m->OnItemClicked(index);
            });
        }
        radio->set_ItemIndex(index);
        radio->set_Selected(index == _selectedItemIndex);
        GunkanNozzleConfig* config = configs[static_cast<size_t>(index)].get();
        // The photo topping's picture is made at run time, so its icon comes from the manager
        // instead of the configuration.
        radio->set_IconSprite(config->itemType == NetaType::Photo ? GunkanManager::Instance()->GetPhotoNetaIcon() : config->Icon());
    }
    // A cell with a gap is laid out for its row only.
    if (hasEmpty) cell->set_NotReusable(true);
    return cell;
}

void GunkanNetaTableViewController::OnItemClicked(int itemIndex) {
    rt::Log::Debug("{0}.OnItemClicked: selected item:{1}", "GunkanNetaTableViewController", itemIndex);
    const LoopTableView* view = tableView.get();
    // Clicks count only while the menu is at rest, not while it is scrolling.
    if (!view || view->CurrentState() != LoopTableView::State::Stop) return;
    // This also rules out null entries and bad indexes, which the next line relies on when it
    // reads the entry directly.
    if (IsEmptySlot(itemIndex)) return;
    if (configs[static_cast<size_t>(itemIndex)]->itemType == NetaType::Camera) {
        if (GunkanUIHandler* handler = gunkanUIHandler.get()) {
            handler->PlayUIButtonSE();
            handler->ShowCameraView();
        }
        // The camera entry opens its view and leaves the current selection as it is.
        return;
    }
    set_SelectedItemIndex(itemIndex);
    PlayUIButtonSE();
}

void GunkanNetaTableViewController::OnSelectedItemChanged(int index) {
    KitchenLoopTableViewBaseController::OnSelectedItemChanged(index);
    // Redraws the rows in view so that the selection mark moves from the old icon to the new one.
    UpdateVisibleRows();
    if (index >= 0 && index < static_cast<int>(configs.size()))
        if (const GunkanNozzleConfig* c = configs[static_cast<size_t>(index)].get())
            GunkanManager::Instance()->SelectedNetaType = c->itemType;
}

void GunkanNetaTableViewController::OnReloaded() {
    int index = LastSelectedItemIndex();
    // A remembered index may no longer fit the list: 9 with only 8 entries falls back to 0, as
    // does having no earlier choice.
    if (index < 0 || index >= static_cast<int>(configs.size())) index = 0;
    const GunkanNozzleConfig* c = index < static_cast<int>(configs.size()) ? configs[static_cast<size_t>(index)].get() : nullptr;
    // The camera entry is an action, not a topping; a photo item without a photo has nothing to pour.
    if (c && (c->itemType == NetaType::Camera ||
              (c->itemType == NetaType::Photo && !GunkanManager::Instance()->GetPhotoNetaTexture(nullptr))))
        index = 0;
    else
        SwitchToCellContainsItemIndex(index);
    // With an empty list the index is 0 but points at nothing, so there is nothing to select.
    if (configs.empty()) return;
    set_SelectedItemIndex(index);
    // Written here directly as well, so the manager has the type even if setting the index reports
    // no change.
    if (const GunkanNozzleConfig* chosen = configs[static_cast<size_t>(index)].get())
        GunkanManager::Instance()->SelectedNetaType = chosen->itemType;
}

void GunkanNetaTableViewController::OnNozzleActiveChanged(bool active) {
    UIAppearanceController* appearance = tableViewAppearanceController.get();
    if (!appearance) return;
    if (active) {
        // A show still pending from an earlier stop would otherwise bring the menu back in the
        // middle of the new pour.
        appearance->CancelScheduleToShow();
        appearance->Hide();
    } else {
        appearance->ShowAfterDelay();
    }
}

void GunkanNetaTableViewController::OnPhotoTaken() {
    const int index = ItemIndexOf(NetaType::Photo);
    // Without a photo entry in the menu, the new photo changes nothing here.
    if (index < 0) return;
    set_SelectedItemIndex(index);
    SwitchToCellContainsItemIndex(index);
    // The visible icon still shows the previous picture, so it is replaced on the spot; with no
    // icon to be had, it stays.
    if (auto icon = GunkanManager::Instance()->GetPhotoNetaIcon()) UpdateIconWithItemIndex(index, icon);
}

RT_REGISTER_COMPONENT(GunkanNetaTableViewController);

}  // namespace sushi
