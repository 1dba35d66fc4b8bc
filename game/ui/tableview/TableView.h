#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/ui/tableview/ITableViewDataSource.h"
#include "game/ui/tableview/TableViewCell.h"
#include "game/ui/tableview/TableViewCellPool.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Signal.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/ScrollRect.h"

namespace sushi {

// A finite scrolling list that makes cells only for the rows in view and recycles the rest by
// reuse identifier. Rows have fixed sizes (asked once per reload) and lie one after another
// along the scroll direction, the first at the left (horizontal) or at the top (vertical).
// Positions are scroll distances from the first row: 0 .. scrollableHeight().
class TableView : public rt::Behaviour {
public:
    rt::Ref<rt::ScrollRect> scrollRect;  // serialized; the one on this object when empty

    // A row came into view (true) or left it (false).
    rt::Signal<int, bool> onCellVisibilityChanged;

    static void Describe(rt::Fields<TableView>& f) { f.Field("scrollRect", &TableView::scrollRect); }

    bool isHorizontal() const { return _horizontal; }

    ITableViewDataSource* dataSource() const;
    void set_dataSource(ITableViewDataSource* source);
    void ReloadData();

    TableViewCell* GetReusableCell(const std::string& reuseIdentifier);
    // Takes a cell back into the pool (or destroys one that is not reusable).
    void StoreCell(TableViewCell* cell);

    int numberOfRows() const { return static_cast<int>(_rowSizes.size()); }
    // Visible rows, by row.
    const std::map<int, rt::Ref<TableViewCell>>& visibleCells() const { return _visibleCells; }
    TableViewCell* GetCellForRow(int row) const;
    struct Range {
        int from = 0, count = 0;
    };
    Range visibleRowRange() const;
    // The row at the current position (the leftmost or topmost one in view).
    int topVisibleRow() const;

    float scrollY() const;
    void set_scrollY(float position);
    float scrollableHeight() const;
    // The position that puts the row's leading edge (or, with above false, its trailing edge)
    // at the start of the view.
    float GetScrollYForRow(int row, bool above = true) const;
    bool CanScrollToNextRow() const;
    bool CanScrollToPrevRow() const;
    float viewportSize() const;

    // Brings the visible cells up to date with the position now (also done every frame).
    void Refresh();

protected:
    explicit TableView(bool horizontal) : _horizontal(horizontal) {}
    void Awake() override;
    void LateUpdate() override;

private:
    rt::ScrollRect* Scroll() const;
    rt::RectTransform* Content() const;
    rt::RectTransform* ViewRect() const;
    void PlaceContent();
    void HideRow(int row);
    void ShowRow(int row);

    bool _horizontal;
    ITableViewDataSource* _dataSource = nullptr;
    rt::RefBase _dataSourceObject;
    std::vector<float> _rowSizes;
    std::vector<float> _rowStarts;  // leading edge of each row, from the content's start
    float _contentSize = 0;
    std::map<int, rt::Ref<TableViewCell>> _visibleCells;
    TableViewCellPool _cellPool;
    bool _refreshing = false;
};

// Rows side by side, scrolled left and right.
class HorizontalTableView final : public TableView {
public:
    HorizontalTableView() : TableView(true) {}
    static void Describe(rt::Fields<HorizontalTableView>& f) {
        auto base = f.template As<TableView>();
        TableView::Describe(base);
    }
};

// Rows one under another, scrolled up and down.
class VerticalTableView final : public TableView {
public:
    VerticalTableView() : TableView(false) {}
    static void Describe(rt::Fields<VerticalTableView>& f) {
        auto base = f.template As<TableView>();
        TableView::Describe(base);
    }
};

}  // namespace sushi
