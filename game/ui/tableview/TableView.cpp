/*
 * Keeps cells only for the rows that overlap the view. ReloadData asks the data source for the
 * sizes and adds them up into start positions, PlaceContent fits the content to the sum, and
 * Refresh compares the position with those starts, hiding rows that left and showing rows that
 * entered. Hidden cells go to the pool, from which the data source may take them through
 * GetReusableCell. Refresh runs after each position change and once per frame, so scrolling done
 * directly on the content is followed too.
 */
#include "game/ui/tableview/TableView.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"

namespace sushi {

namespace {
// Positions closer than this to an end count as at the end (float sums of row sizes).
constexpr float kEndTolerance = 0.5f;
}  // namespace

void TableView::Awake() {
    _cellPool.CreateHolder(transform());
}

ITableViewDataSource* TableView::dataSource() const {
    // A source that is a runtime object is tracked by reference and yields null once destroyed.
    // Another kind of source is returned as a plain pointer, so it must outlive its use here.
    if (!_dataSourceObject.empty() && !_dataSourceObject.object()) return nullptr;
    return _dataSource;
}

void TableView::set_dataSource(ITableViewDataSource* source) {
    _dataSource = source;
    _dataSourceObject.assign(dynamic_cast<const rt::Object*>(source));
    ReloadData();
}

rt::ScrollRect* TableView::Scroll() const { return scrollRect ? scrollRect.get() : GetComponent<rt::ScrollRect>(); }

rt::RectTransform* TableView::Content() const {
    auto* s = Scroll();
    return s ? s->content.get() : nullptr;
}

// Without a viewport on the scroll rect, the table's own rectangle is the view.
rt::RectTransform* TableView::ViewRect() const {
    auto* s = Scroll();
    if (s && s->viewport) return s->viewport.get();
    return GetComponent<rt::RectTransform>();
}

float TableView::viewportSize() const {
    auto* v = ViewRect();
    if (!v) return 0;
    return _horizontal ? v->rect().width : v->rect().height;
}

void TableView::ReloadData() {
    for (auto it = _visibleCells.begin(); it != _visibleCells.end();) {
        const int row = it->first;
        TableViewCell* cell = it->second.get();
        // Erased before StoreCell, which would otherwise find and erase the same entry and leave
        // the iterator invalid.
        it = _visibleCells.erase(it);
        StoreCell(cell);
        onCellVisibilityChanged.Raise(row, false);
    }
    _rowSizes.clear();
    _rowStarts.clear();
    _contentSize = 0;
    if (auto* source = dataSource()) {
        const int rows = std::max(0, source->GetNumberOfRowsForTableView(this));
        for (int r = 0; r < rows; ++r) {
            // Negative sizes become 0 to keep the starts in ascending order, as the binary
            // searches need. Sizes 50, 80 and 30 give starts 0, 50 and 130 and a content size of
            // 160.
            const float size = std::max(0.0f, source->GetHeightForRowInTableView(this, r));
            _rowStarts.push_back(_contentSize);
            _rowSizes.push_back(size);
            _contentSize += size;
        }
    }
    PlaceContent();
    Refresh();
}

void TableView::PlaceContent() {
    auto* content = Content();
    if (!content) {
        rt::Log::Warning("{0}: {1} has no scroll content", rt::ComponentRegistry::NameOf(type()), gameObject()->name());
        return;
    }
    // Read before the anchors change, because the anchored position is relative to them. It is
    // limited afterwards, so a list that became shorter does not stay beyond its end.
    const float position = scrollY();
    if (_horizontal) {
        // Anchor and pivot sit on the leading edge, so position 0 puts the first row at the start
        // of the view and growth goes towards the end.
        content->set_anchorMin({0, 0.5f});
        content->set_anchorMax({0, 0.5f});
        content->set_pivot({0, 0.5f});
        content->set_sizeDelta({_contentSize, content->sizeDelta().y});
    } else {
        content->set_anchorMin({0.5f, 1});
        content->set_anchorMax({0.5f, 1});
        content->set_pivot({0.5f, 1});
        content->set_sizeDelta({content->sizeDelta().x, _contentSize});
    }
    set_scrollY(std::clamp(position, 0.0f, scrollableHeight()));
}

float TableView::scrollY() const {
    auto* content = Content();
    if (!content) return 0;
    // Scrolling forward moves horizontal content left, so x = -200 is position 200; vertical
    // content moves up, where y is already positive.
    return _horizontal ? -content->anchoredPosition().x : content->anchoredPosition().y;
}

// The position is not limited here; PlaceContent and the scroll handler limit it before they call.
void TableView::set_scrollY(float position) {
    auto* content = Content();
    if (!content) return;
    rt::Vec2 p = content->anchoredPosition();
    if (_horizontal)
        p.x = -position;
    else
        p.y = position;
    content->set_anchoredPosition(p);
    Refresh();
}

// Never negative: content shorter than the view cannot scroll and gives 0.
float TableView::scrollableHeight() const { return std::max(0.0f, _contentSize - viewportSize()); }

float TableView::GetScrollYForRow(int row, bool above) const {
    if (_rowStarts.empty()) return 0;
    row = std::clamp(row, 0, numberOfRows() - 1);
    const size_t r = static_cast<size_t>(row);
    // With sizes 50 and 80, row 1 gives 50 for its leading edge and 130 for its trailing edge.
    return above ? _rowStarts[r] : _rowStarts[r] + _rowSizes[r];
}

bool TableView::CanScrollToNextRow() const { return scrollY() < scrollableHeight() - kEndTolerance; }

bool TableView::CanScrollToPrevRow() const { return scrollY() > kEndTolerance; }

int TableView::topVisibleRow() const {
    if (_rowStarts.empty()) return 0;
    const float pos = std::clamp(scrollY(), 0.0f, _contentSize);
    // The last row that starts at or before the position (rounding keeps a row that is only a
    // hair out of view from counting).
    auto it = std::upper_bound(_rowStarts.begin(), _rowStarts.end(), pos + 0.01f);
    // With starts 0, 50 and 130, position 49.995 is looked up as 50.005; the first later start is
    // index 2, so the result is row 1.
    const int row = static_cast<int>(it - _rowStarts.begin()) - 1;
    return std::clamp(row, 0, numberOfRows() - 1);
}

TableView::Range TableView::visibleRowRange() const {
    if (_visibleCells.empty()) return {0, 0};
    // The map is sorted by row, so its ends give the range: rows 3 to 6 make from 3, count 4. A
    // row in between without a cell is counted too.
    return {_visibleCells.begin()->first, _visibleCells.rbegin()->first - _visibleCells.begin()->first + 1};
}

TableViewCell* TableView::GetCellForRow(int row) const {
    auto it = _visibleCells.find(row);
    return it == _visibleCells.end() ? nullptr : it->second.get();
}

TableViewCell* TableView::GetReusableCell(const std::string& reuseIdentifier) {
    return _cellPool.Take(reuseIdentifier);
}

// Also drops the cell from the visible rows if it is still there, but raises no visibility event;
// HideRow and ReloadData do that themselves.
void TableView::StoreCell(TableViewCell* cell) {
    if (!cell) return;
    for (auto it = _visibleCells.begin(); it != _visibleCells.end(); ++it)
        if (it->second.get() == cell) {
            _visibleCells.erase(it);
            break;
        }
    _cellPool.Store(cell);
}

void TableView::LateUpdate() { Refresh(); }

void TableView::Refresh() {
    // A listener or data source that scrolls during a refresh ends up here again. The inner call
    // returns at once, and the next frame's refresh catches up with the new position.
    if (_refreshing) return;
    _refreshing = true;
    // Cells destroyed from outside are simply no longer shown.
    for (auto it = _visibleCells.begin(); it != _visibleCells.end();)
        it = it->second ? std::next(it) : _visibleCells.erase(it);

    const float from = scrollY(), to = from + viewportSize();
    auto wanted = [&](int row) {
        const size_t r = static_cast<size_t>(row);
        // Touching an edge does not count: for a view from 50 to 130, a row ending at 50 and one
        // starting at 130 are both out. Rows of size 0 never get a cell.
        return _rowSizes[r] > 0 && _rowStarts[r] < to && _rowStarts[r] + _rowSizes[r] > from;
    };
    // Collected first, because HideRow erases from the map being walked.
    std::vector<int> leaving;
    for (const auto& [row, cell] : _visibleCells)
        if (row >= numberOfRows() || !wanted(row)) leaving.push_back(row);
    // Hiding comes before showing, so cells freed here can serve the rows that enter in the same
    // pass.
    for (int row : leaving) HideRow(row);

    if (!_rowStarts.empty() && to > 0 && from < _contentSize) {
        // Starts at the last row beginning at or before the position, which spares a walk over the
        // rows before it. A negative position, from pulling past the start, is treated as 0.
        auto first = std::upper_bound(_rowStarts.begin(), _rowStarts.end(), std::max(0.0f, from));
        int row = std::max(0, static_cast<int>(first - _rowStarts.begin()) - 1);
        for (; row < numberOfRows() && _rowStarts[static_cast<size_t>(row)] < to; ++row)
            if (wanted(row) && !_visibleCells.count(row)) ShowRow(row);
    }
    _refreshing = false;
}

void TableView::HideRow(int row) {
    auto it = _visibleCells.find(row);
    if (it == _visibleCells.end()) return;
    TableViewCell* cell = it->second.get();
    _visibleCells.erase(it);
    StoreCell(cell);
    onCellVisibilityChanged.Raise(row, false);
}

void TableView::ShowRow(int row) {
    auto* source = dataSource();
    auto* content = Content();
    if (!source || !content) return;
    TableViewCell* cell = source->GetCellForRowInTableView(this, row);
    // Nothing is recorded for the row, so the next refresh asks for it again.
    if (!cell || cell->IsDestroyed()) return;
    cell->transform()->SetParent(content->transform(), false);
    if (auto* r = cell->GetComponent<rt::RectTransform>()) {
        const size_t i = static_cast<size_t>(row);
        if (_horizontal) {
            r->set_anchorMin({0, 0.5f});
            r->set_anchorMax({0, 0.5f});
            r->set_pivot({0, 0.5f});
            // Only the size along the scroll direction is set; the other one remains the cell's
            // own.
            r->SetSizeWithCurrentAnchors(rt::RectTransform::Axis::Horizontal, _rowSizes[i]);
            r->set_anchoredPosition({_rowStarts[i], 0});
        } else {
            r->set_anchorMin({0.5f, 1});
            r->set_anchorMax({0.5f, 1});
            r->set_pivot({0.5f, 1});
            r->SetSizeWithCurrentAnchors(rt::RectTransform::Axis::Vertical, _rowSizes[i]);
            // Negative because y points up while the rows follow one another downwards.
            r->set_anchoredPosition({0, -_rowStarts[i]});
        }
    }
    // Recorded before the event, so a listener already finds the cell through GetCellForRow.
    _visibleCells[row] = rt::Ref<TableViewCell>(cell);
    onCellVisibilityChanged.Raise(row, true);
}

// Only the two concrete tables are registered; the base has a protected constructor that needs a
// direction.
RT_REGISTER_COMPONENT(HorizontalTableView);
RT_REGISTER_COMPONENT(VerticalTableView);

}  // namespace sushi
