/*
 * Connects pager buttons and a table's visibility signal to their listeners, remembering each
 * listener id together with the object that issued it. Attach fills these pairs and Detach
 * consumes them, so an Attach should be matched by a Detach before the next one overwrites the
 * ids.
 */
#include "game/ui/tableview/PagerLinks.h"

namespace sushi {

void PagerLinks::Attach(const rt::Ref<rt::Button>& next, const rt::Ref<rt::Button>& prev,
                        ScrollingEventsHandlerHorizontal* handler, const rt::Ref<HorizontalTableView>& table,
                        std::function<void(int, bool)> onVisibilityChanged) {
    if (handler) {
        rt::Ref<ScrollingEventsHandlerHorizontal> h(handler);
        if (auto* b = next.get()) {
            // The handler is looked up at each click, so a click after it is gone does nothing.
            _nextListener = b->onClick.Add([h] {
                if (auto* x = h.get()) x->ScrollToNextRange();
            });
            _listenedNext = next;
        }
        if (auto* b = prev.get()) {
            _prevListener = b->onClick.Add([h] {
                if (auto* x = h.get()) x->ScrollToPrevRange();
            });
            _listenedPrev = prev;
        }
    }
    if (auto* t = table.get()) {
        _visibilityListener = t->onCellVisibilityChanged.Add(std::move(onVisibilityChanged));
        _listenedTable = table;
    }
}

void PagerLinks::Detach() {
    if (auto* b = _listenedNext.get()) b->onClick.Remove(_nextListener);
    if (auto* b = _listenedPrev.get()) b->onClick.Remove(_prevListener);
    if (auto* t = _listenedTable.get()) t->onCellVisibilityChanged.Remove(_visibilityListener);
    // Emptied references make a second Detach harmless.
    _listenedNext.reset();
    _listenedPrev.reset();
    _listenedTable.reset();
}

}  // namespace sushi
