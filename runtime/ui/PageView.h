#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Signal.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventHandlers.h"
#include "runtime/ui/ScrollRect.h"

namespace rt {

// Pages side by side in a horizontal scroll view (the children of its content, one viewport
// wide each) that snap to a whole page when let go: a flick faster than the swipe threshold
// turns one page, a slow drag goes to the nearest page. Needs a ScrollRect on its object.
class PageView : public Behaviour, public IBeginDragHandler, public IEndDragHandler {
public:
    int startingPage = 0;                 // serialized
    float transitionSpeed = 7.5f;         // serialized; fraction of the way per second × dt
    float swipeVelocityThreshold = 200;   // serialized; canvas units per second
    Ref<Button> prevButton, nextButton;   // serialized

    Signal<> onSelectionChangeStart;
    Signal<int> onPageChanged;
    Signal<int> onSelectionChangeEnd;

    static void Describe(Fields<PageView>& f) {
        f.Field("startingPage", &PageView::startingPage)
            .Field("transitionSpeed", &PageView::transitionSpeed)
            .Field("swipeVelocityThreshold", &PageView::swipeVelocityThreshold)
            .Field("prevButton", &PageView::prevButton)
            .Field("nextButton", &PageView::nextButton);
    }

    int currentPage() const { return _current; }
    int pageCount() const;
    void GoToPage(int page);
    void NextPage() { GoToPage(_current + 1); }
    void PreviousPage() { GoToPage(_current - 1); }
    bool isMoving() const { return _moving; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    float PageWidth() const;
    void LayoutPages();
    int NearestPage() const;
    void StartChange();

    int _current = 0;
    int _target = 0;
    int _dragStartPage = 0;
    bool _moving = false;     // snapping toward _target
    bool _changing = false;   // between a change's start and its end
    int _prevListener = 0, _nextListener = 0;
};

}  // namespace rt
