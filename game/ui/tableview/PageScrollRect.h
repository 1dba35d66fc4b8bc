#pragma once
#include "game/ui/tableview/ScrollingEventsHandler.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/ScrollRect.h"

namespace sushi {

// A scroll rectangle that ends every drag on a whole page: a drag that last moved left goes
// on to the next page, one that last moved right snaps to the page now in view.
class PageScrollRect : public rt::ScrollRect {
public:
    static void Describe(rt::Fields<PageScrollRect>& f) {
        auto base = f.template As<rt::ScrollRect>();
        rt::ScrollRect::Describe(base);
    }

    void OnBeginDrag(rt::PointerEventData& e) override;
    void OnDrag(rt::PointerEventData& e) override;
    void OnEndDrag(rt::PointerEventData& e) override;

protected:
    void Awake() override;

private:
    void Moved(rt::Vec2 position);

    rt::Ref<ScrollingEventsHandlerHorizontal> _scrollingEventHandler;
    rt::Vec2 _beginDragPosition{0, 0}, _lastDragPosition{0, 0};
    float _lastMovementX = 0;  // the drag's latest non-zero movement along x
    int _currentPointerId = 0;
    bool _dragging = false;
};

}  // namespace sushi
