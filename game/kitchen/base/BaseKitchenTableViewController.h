#pragma once
#include "game/ui/tableview/BaseSimpleTableViewController.h"
#include "game/ui/tableview/PagerLinks.h"
#include "game/ui/tableview/ScrollingEventsHandler.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/ScrollRect.h"

namespace sushi {

// The older paged kitchen menu: a finite list stepped by ranges with the pager buttons, which
// switches its horizontal scrolling off when everything fits. No kitchen uses it now.
class BaseKitchenTableViewController : public BaseSimpleTableViewController<rt::HorizontalLayoutGroup> {
public:
    rt::Ref<rt::GameObject> cellPrefab;      // serialized
    rt::Ref<HorizontalTableView> tableView;  // serialized
    rt::Ref<rt::Button> nextButton;          // serialized
    rt::Ref<rt::Button> prevButton;          // serialized

    static void Describe(rt::Fields<BaseKitchenTableViewController>& f) {
        f.Field("cellPrefab", &BaseKitchenTableViewController::cellPrefab)
            .Field("tableView", &BaseKitchenTableViewController::tableView)
            .Field("nextButton", &BaseKitchenTableViewController::nextButton)
            .Field("prevButton", &BaseKitchenTableViewController::prevButton);
    }

    HorizontalTableView* GetTableView() override { return tableView.get(); }
    float GetHeightForRowInTableView(TableView* table, int row) override;
    void OnTableCellVisibilityChanged(int row, bool visible);

    int NumberOfWholeVisibleItems() const { return _numberOfWholeVisibleItems; }
    ScrollingEventsHandlerHorizontal* ScrollEventHandler();
    rt::ScrollRect* ScrollRect();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Initialize() override;

    int _selectedItemIndex = -1;
    int _numberOfWholeVisibleItems = 0;

private:
    float TemplateWidth() const;

    rt::Ref<ScrollingEventsHandlerHorizontal> _scrollEventHandler;
    rt::Ref<rt::ScrollRect> _scrollRect;
    PagerLinks _pager;
};

}  // namespace sushi
