/*
 * Shows one row per colour in a horizontal table and keeps one of them selected. Initialize
 * measures how many whole cells fit and hands that number to the scroll handler, which needs it
 * for stepping back. The table then asks for cells, which are recycled or instantiated and set up
 * completely for their row. A click stores the row and updates the visible cells; the others get
 * their state when they are next requested.
 */
#include "game/ui/tableview/SimpleTableViewControllerHorizontal.h"

#include <fmt/format.h>

#include "game/ui/tableview/VectorRadioCellItem.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/ui/Image.h"

namespace sushi {

ScrollingEventsHandlerHorizontal* SimpleTableViewControllerHorizontal::ScrollEventHandler() {
    // The flag is separate from the reference so that a missing handler is looked up once and not
    // on every call.
    if (!_handlerLookedUp) {
        _handlerLookedUp = true;
        _scrollEventHandler = GetComponent<ScrollingEventsHandlerHorizontal>();
    }
    return _scrollEventHandler.get();
}

void SimpleTableViewControllerHorizontal::OnEnable() {
    // The callback holds a bare this pointer, so OnDisable has to detach the links made here.
    _pager.Attach(nextButton, prevButton, ScrollEventHandler(), tableView,
                  [this](int row, bool visible) { OnTableCellVisibilityChanged(row, visible); });
}

void SimpleTableViewControllerHorizontal::OnDisable() { _pager.Detach(); }

float SimpleTableViewControllerHorizontal::TemplateWidth() const {
    auto* r = cellPrefab ? cellPrefab->GetComponent<rt::RectTransform>() : nullptr;
    return r ? r->rect().width : 0.0f;
}

void SimpleTableViewControllerHorizontal::Initialize() {
    BaseSimpleTableViewController::Initialize();
    const float cell = TemplateWidth();
    auto* table = tableView ? tableView->GetComponent<rt::RectTransform>() : nullptr;
    // Rounded down: a table 500 wide with cells of 120 holds 4 whole items. A missing or zero
    // width gives 0 instead of a division by zero.
    _numberOfWholeVisibleItems = (table && cell > 0) ? static_cast<int>(table->rect().width / cell) : 0;
    if (auto* handler = ScrollEventHandler()) handler->NumberOfWholeVisibleItems = _numberOfWholeVisibleItems;
    // The serialized colours are overwritten with random opaque ones, so only their number has an
    // effect.
    for (auto& c : colors) {
        const float r = rt::Random::Range(0.0f, 1.0f), g = rt::Random::Range(0.0f, 1.0f);
        c = rt::Color{r, g, rt::Random::Range(0.0f, 1.0f), 1.0f};
    }
}

int SimpleTableViewControllerHorizontal::GetNumberOfRowsForTableView(TableView*) {
    return static_cast<int>(colors.size());
}

// The size is measured along the scroll direction, so a horizontal table gets a width here.
float SimpleTableViewControllerHorizontal::GetHeightForRowInTableView(TableView*, int) { return TemplateWidth(); }

TableViewCell* SimpleTableViewControllerHorizontal::GetCellForRowInTableView(TableView* table, int row) {
    auto* prefabCell = cellPrefab ? cellPrefab->GetComponent<TableViewCell>() : nullptr;
    // On null the table leaves the row without a cell and asks again at its next refresh.
    if (!prefabCell || !table || row < 0 || row >= static_cast<int>(colors.size())) return nullptr;
    TableViewCell* cell = table->GetReusableCell(prefabCell->reuseIdentifier());
    if (!cell) {
        auto* go = rt::Instantiate(cellPrefab.get());
        go->set_name(fmt::format("Cell_{0}", m_numInstancesCreated++));
        cell = go->GetComponent<TableViewCell>();
    }
    if (auto* image = cell->GetComponent<rt::Image>()) image->color = colors[static_cast<size_t>(row)];
    if (auto* button = cell->GetComponent<rt::Button>()) {
        // A recycled cell still carries the listener of its former row; without clearing, one
        // click would select both rows.
        button->onClick.Clear();  // the cell's own button, set up anew for this row
        // Captured as a reference so that a click after the controller is gone does nothing.
        rt::Ref<SimpleTableViewControllerHorizontal> self(this);
        button->onClick.Add([self, row] {
            if (auto* c = self.get()) c->OnItemClicked(row);
        });
    }
    if (auto* item = cell->GetComponent<VectorRadioCellItem>()) {
        // Set on every request, because a recycled cell still shows the state of its former row.
        item->set_Selected(row == _selectedItemIndex);
        item->set_Label(fmt::format("{0}", row + 1));
    }
    return cell;
}

void SimpleTableViewControllerHorizontal::OnItemClicked(int itemIndex) {
    rt::Log::Debug("selected item:{0}", itemIndex);
    _selectedItemIndex = itemIndex;
    if (auto* table = tableView.get())
        for (const auto& [row, cell] : table->visibleCells())
            if (auto* item = cell ? cell->GetComponent<VectorRadioCellItem>() : nullptr)
                item->set_Selected(row == itemIndex);
}

// The arguments are ignored: the buttons follow the scroll position, and both must be set or
// neither is changed.
void SimpleTableViewControllerHorizontal::OnTableCellVisibilityChanged(int, bool) {
    auto* table = tableView.get();
    if (!table || !nextButton || !prevButton) return;
    nextButton->set_interactable(table->CanScrollToNextRow());
    prevButton->set_interactable(table->CanScrollToPrevRow());
}

RT_REGISTER_COMPONENT(SimpleTableViewControllerHorizontal);
RT_REGISTER_COMPONENT(SimpleTableViewControllerVertical);

}  // namespace sushi
