#include "game/kitchen/base/BaseKitchenTableViewController.h"

#include "runtime/core/ComponentType.h"

namespace sushi {

ScrollingEventsHandlerHorizontal* BaseKitchenTableViewController::ScrollEventHandler() {
    if (!_scrollEventHandler) _scrollEventHandler = GetComponent<ScrollingEventsHandlerHorizontal>();
    return _scrollEventHandler.get();
}

rt::ScrollRect* BaseKitchenTableViewController::ScrollRect() {
    if (!_scrollRect && tableView) _scrollRect = tableView->GetComponent<rt::ScrollRect>();
    return _scrollRect.get();
}

void BaseKitchenTableViewController::OnEnable() {
    _pager.Attach(nextButton, prevButton, ScrollEventHandler(), tableView,
                  [this](int row, bool visible) { OnTableCellVisibilityChanged(row, visible); });
}

void BaseKitchenTableViewController::OnDisable() { _pager.Detach(); }

float BaseKitchenTableViewController::TemplateWidth() const {
    auto* r = cellPrefab ? cellPrefab->GetComponent<rt::RectTransform>() : nullptr;
    return r ? r->rect().width : 0.0f;
}

void BaseKitchenTableViewController::Initialize() {
    BaseSimpleTableViewController::Initialize();
    const float cell = TemplateWidth();
    auto* table = tableView ? tableView->GetComponent<rt::RectTransform>() : nullptr;
    _numberOfWholeVisibleItems = (table && cell > 0) ? static_cast<int>(table->rect().width / cell) : 0;
    if (auto* handler = ScrollEventHandler()) handler->NumberOfWholeVisibleItems = _numberOfWholeVisibleItems;
}

float BaseKitchenTableViewController::GetHeightForRowInTableView(TableView*, int) { return TemplateWidth(); }

void BaseKitchenTableViewController::OnTableCellVisibilityChanged(int, bool) {
    if (auto* b = nextButton.get()) b->gameObject()->SetActive(false);
    if (auto* b = prevButton.get()) b->gameObject()->SetActive(false);
    auto* table = tableView.get();
    if (!table) return;
    if (table->numberOfRows() >= _numberOfWholeVisibleItems) {
        if (auto* b = nextButton.get()) b->set_interactable(table->CanScrollToNextRow());
        if (auto* b = prevButton.get()) b->set_interactable(table->CanScrollToPrevRow());
        if (auto* s = ScrollRect()) s->horizontal = true;
    } else if (auto* s = ScrollRect()) {
        s->horizontal = false;
    }
}

RT_REGISTER_COMPONENT(BaseKitchenTableViewController);

}  // namespace sushi
