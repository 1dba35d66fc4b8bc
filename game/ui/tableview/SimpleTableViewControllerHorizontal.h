#pragma once
#include <vector>

#include "game/ui/tableview/BaseSimpleTableViewController.h"
#include "game/ui/tableview/PagerLinks.h"
#include "game/ui/tableview/ScrollingEventsHandler.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/Button.h"

namespace sushi {

// A list of coloured, numbered items side by side, one of them selected; the pager buttons
// step through it by ranges when a scrolling events handler sits beside the controller.
class SimpleTableViewControllerHorizontal : public BaseSimpleTableViewController<rt::HorizontalLayoutGroup> {
public:
    rt::Ref<rt::GameObject> cellPrefab;       // serialized; image, button, VectorRadioCellItem
    std::vector<rt::Color> colors;            // serialized; one row per colour
    rt::Ref<HorizontalTableView> tableView;   // serialized
    rt::Ref<rt::Button> nextButton;           // serialized
    rt::Ref<rt::Button> prevButton;           // serialized

    static void Describe(rt::Fields<SimpleTableViewControllerHorizontal>& f) {
        f.Field("cellPrefab", &SimpleTableViewControllerHorizontal::cellPrefab)
            .Field("colors", &SimpleTableViewControllerHorizontal::colors)
            .Field("tableView", &SimpleTableViewControllerHorizontal::tableView)
            .Field("nextButton", &SimpleTableViewControllerHorizontal::nextButton)
            .Field("prevButton", &SimpleTableViewControllerHorizontal::prevButton);
    }

    HorizontalTableView* GetTableView() override { return tableView.get(); }
    int GetNumberOfRowsForTableView(TableView* table) override;
    float GetHeightForRowInTableView(TableView* table, int row) override;
    TableViewCell* GetCellForRowInTableView(TableView* table, int row) override;

    void OnItemClicked(int itemIndex);
    void OnTableCellVisibilityChanged(int row, bool visible);

    int SelectedItemIndex() const { return _selectedItemIndex; }
    int NumberOfWholeVisibleItems() const { return _numberOfWholeVisibleItems; }
    // The handler on the same object, when there is one.
    ScrollingEventsHandlerHorizontal* ScrollEventHandler();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Initialize() override;

private:
    float TemplateWidth() const;

    int _selectedItemIndex = -1;
    int _numberOfWholeVisibleItems = 0;
    rt::Ref<ScrollingEventsHandlerHorizontal> _scrollEventHandler;
    bool _handlerLookedUp = false;
    // Our own listeners only: the buttons may serve others too.
    PagerLinks _pager;
};

// A vertical list whose every answer comes from the base.
class SimpleTableViewControllerVertical : public BaseSimpleTableViewController<rt::VerticalLayoutGroup> {
public:
    rt::Ref<VerticalTableView> _tableView;  // serialized

    static void Describe(rt::Fields<SimpleTableViewControllerVertical>& f) {
        f.Field("_tableView", &SimpleTableViewControllerVertical::_tableView);
    }
    VerticalTableView* GetTableView() override { return _tableView.get(); }
};

}  // namespace sushi
