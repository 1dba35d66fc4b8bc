/*
 * Declares a controller that fills a horizontal table with pages: the table asks it for a row
 * count, a row size and a cell through the base's overrides, and each row stands for a page of
 * several items. The selection is kept as an item index rather than a row, so it does not name a
 * page by itself. The pager buttons are refreshed from LateUpdate instead of from scroll events.
 */
#pragma once
#include <vector>

#include "game/ui/tableview/BaseSimpleTableViewController.h"
#include "game/ui/tableview/ScrollingEventsHandler.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/Button.h"

namespace sushi {

// A list whose rows are pages as wide as the table, each holding several items in the slots
// of the page template; one item is selected.
class PagingTableViewControllerHorizontal : public BaseSimpleTableViewController<rt::HorizontalLayoutGroup> {
public:
    rt::Ref<HorizontalTableView> tableView;  // serialized
    rt::Ref<rt::Button> nextButton;          // serialized
    rt::Ref<rt::Button> prevButton;          // serialized
    rt::Ref<rt::GameObject> cellPrefab;      // serialized; a page whose children are the item slots
    std::vector<rt::Color> colors;           // serialized; one item per colour
    float pagePaddingX = 0;                  // serialized

    static void Describe(rt::Fields<PagingTableViewControllerHorizontal>& f) {
        f.Field("tableView", &PagingTableViewControllerHorizontal::tableView)
            .Field("nextButton", &PagingTableViewControllerHorizontal::nextButton)
            .Field("prevButton", &PagingTableViewControllerHorizontal::prevButton)
            .Field("cellPrefab", &PagingTableViewControllerHorizontal::cellPrefab)
            .Field("colors", &PagingTableViewControllerHorizontal::colors)
            .Field("pagePaddingX", &PagingTableViewControllerHorizontal::pagePaddingX);
    }

    // Null while the serialized reference is not set.
    HorizontalTableView* GetTableView() override { return tableView.get(); }
    int GetNumberOfRowsForTableView(TableView* table) override;
    float GetHeightForRowInTableView(TableView* table, int row) override;
    TableViewCell* GetCellForRowInTableView(TableView* table, int row) override;

    void OnItemClicked(int itemIndex);
    // Deliberately empty: LateUpdate refreshes the pager buttons anyway, so a row that comes or
    // goes needs no work of its own.
    void OnTableCellVisibilityChanged(int, bool) {}
    void UpdateVisibilityOfPagerButtons();

    float PageWidth();
    int ItemsInPage();
    int SelectedItemIndex() const { return _selectedItemIndex; }

protected:
    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { UpdateVisibilityOfPagerButtons(); }

private:
    float SlotWidth() const;
    float TableWidth() const;
    int TemplateSlotCount() const;
    int ClampItemsInPage(int items) const;
    void ConfigurePage(TableViewCell* page, int row);

    float _pageWidth = -1;
    // A whole number, separate from the serialized float pagePaddingX; a fraction cannot survive
    // in it.
    int _pagePaddingX = -1;
    int _maxItemsInPage = 0;
    int _itemsInPage = -1;
    // Item 0 counts as selected from the start, whereas SimpleTableViewControllerHorizontal starts
    // at -1 with no selection.
    int _selectedItemIndex = 0;
    int _nextListener = 0, _prevListener = 0;
    // Held apart from nextButton and prevButton, so assigning other buttons to those fields leaves
    // these references as they were.
    rt::Ref<rt::Button> _listenedNext, _listenedPrev;
};

}  // namespace sushi
