#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/ui/tableview/LoopTableView.h"
#include "game/ui/tableview/LoopTableViewBaseController.h"
#include "game/ui/tableview/RadioCellItem.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Sprite.h"

namespace sushi {

// What the kitchens' looping icon menus share: the selected item, the choice remembered across
// visits and runs, and the pager buttons that turn the carousel one cell.
class KitchenLoopTableViewBaseController : public LoopTableViewBaseController {
public:
    rt::Ref<rt::GameObject> cellPrefab;     // serialized; a cell of radio items
    rt::Ref<LoopTableView> tableView;       // serialized
    rt::Ref<rt::Button> nextButton;         // serialized
    rt::Ref<rt::Button> prevButton;         // serialized
    rt::Ref<rt::AudioSource> uiButtonSE;    // serialized; may be absent
    bool keepLastSelectedItemIndex = false; // serialized

    static void Describe(rt::Fields<KitchenLoopTableViewBaseController>& f) {
        f.Field("cellPrefab", &KitchenLoopTableViewBaseController::cellPrefab)
            .Field("tableView", &KitchenLoopTableViewBaseController::tableView)
            .Field("nextButton", &KitchenLoopTableViewBaseController::nextButton)
            .Field("prevButton", &KitchenLoopTableViewBaseController::prevButton)
            .Field("uiButtonSE", &KitchenLoopTableViewBaseController::uiButtonSE)
            .Field("keepLastSelectedItemIndex", &KitchenLoopTableViewBaseController::keepLastSelectedItemIndex);
    }

    // "LastSelectedItemIndex_{0}" with the menu's class name.
    static std::string LastSelectedItemIndexKey(std::string_view className);

    int SelectedItemIndex() const { return _selectedItemIndex; }
    void set_SelectedItemIndex(int value);
    // The remembered choice (with keepLastSelectedItemIndex) or 0, kept within the menu's items.
    int LastSelectedItemIndex();
    int NumberOfItemsPerCell();

    void SwitchToCellContainsItemIndex(int itemIndex);
    void UpdateVisibleRows();
    void UpdateIconWithItemIndex(int itemIndex, std::shared_ptr<rt::Sprite> sprite);
    RadioCellItem* GetItemWithItemIndex(int itemIndex) const;
    void PlayUIButtonSE();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Initialize() override;
    virtual void OnSelectedItemChanged(int index);
    // Empty: nothing is remembered.
    virtual std::string GetKeyNameOfLastSelectedItemIndex() const { return {}; }
    // How many items the menu offers, for keeping a remembered choice in range (0: unknown).
    virtual int NumberOfSelectableItems() { return _numRows * NumberOfItemsPerCell(); }

    // A free cell of the list, or a new one from the cell template; null without a template.
    TableViewCell* ReusableOrNewCell(LoopTableView* view);
    // Rows for `itemCount` items at the template's items per cell.
    void SetRowsForItems(int itemCount);
    // The list calls `onReloaded` after each reload and takes this menu as its data source once
    // it is set up; neither reaches a menu that has gone.
    void ListenToTableView(std::function<void()> onReloaded);
    // One radio item of a cell: past the list (`filled` false) a blank, dead slot; else a live one
    // showing `icon` whose click calls `onClick`.
    void ShowRadioSlot(RadioCellItem& radio, int itemIndex, bool filled, std::shared_ptr<rt::Sprite> icon,
                       std::function<void()> onClick);

    int _selectedItemIndex = -1;
    int _lastSelectedItemIndex = -1;

private:
    int LoadLastSelectedItemIndex() const;
    void SaveLastSelectedItemIndex();

    int _numberOfItemsPerCell = -1;
    int _nextListener = 0, _prevListener = 0;
    rt::Ref<rt::Button> _listenedNext, _listenedPrev;
};

}  // namespace sushi
