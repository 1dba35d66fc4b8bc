#pragma once
#include <functional>

#include "game/ui/tableview/ScrollingEventsHandler.h"
#include "game/ui/tableview/TableView.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/Button.h"

namespace sushi {

// What a horizontal list controller listens to while enabled: its next/previous buttons
// (stepping the scroll handler) and the table's cell-visibility signal. Detach removes exactly
// what Attach added, from the objects it was added to.
class PagerLinks {
public:
    void Attach(const rt::Ref<rt::Button>& next, const rt::Ref<rt::Button>& prev,
                ScrollingEventsHandlerHorizontal* handler, const rt::Ref<HorizontalTableView>& table,
                std::function<void(int, bool)> onVisibilityChanged);
    void Detach();

private:
    int _nextListener = 0, _prevListener = 0, _visibilityListener = 0;
    rt::Ref<rt::Button> _listenedNext, _listenedPrev;
    rt::Ref<HorizontalTableView> _listenedTable;
};

}  // namespace sushi
