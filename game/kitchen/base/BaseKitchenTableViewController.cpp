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
    if (auto* handler = ScrollEventHandler()) {
        rt::Ref<ScrollingEventsHandlerHorizontal> h(handler);
        if (auto* b = nextButton.get()) {
            _nextListener = b->onClick.Add([h] {
                if (auto* x = h.get()) x->ScrollToNextRange();
            });
            _listenedNext = nextButton;
        }
        if (auto* b = prevButton.get()) {
            _prevListener = b->onClick.Add([h] {
                if (auto* x = h.get()) x->ScrollToPrevRange();
            });
            _listenedPrev = prevButton;
        }
    }
    if (auto* t = tableView.get()) {
        _visibilityListener =
            t->onCellVisibilityChanged.Add([this](int row, bool visible) { OnTableCellVisibilityChanged(row, visible); });
        _listenedTable = tableView;
    }
}

void BaseKitchenTableViewController::OnDisable() {
    if (auto* b = _listenedNext.get()) b->onClick.Remove(_nextListener);
    if (auto* b = _listenedPrev.get()) b->onClick.Remove(_prevListener);
    if (auto* t = _listenedTable.get()) t->onCellVisibilityChanged.Remove(_visibilityListener);
    _listenedNext.reset();
    _listenedPrev.reset();
    _listenedTable.reset();
}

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
