/*
 * Lays the pages out in a row inside the scroll content and eases the content so that one page
 * fills the view. Start places the pages before it sets the first position. Drags, the buttons and
 * direct calls all end in GoToPage, which only records a target; LateUpdate does the moving,
 * follows the nearest page and raises the change and end signals. The _changing flag pairs each
 * start signal with one end signal, however many targets are set in between.
 */
#include "runtime/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/GameObject.h"
#include "runtime/core/Time.h"
#include "runtime/core/Transform.h"

namespace rt {

int PageView::pageCount() const {
    auto* sr = GetComponent<ScrollRect>();
    auto* c = sr ? sr->content.get() : nullptr;
    if (!c) return 0;
    int n = 0;
    for (Transform* t : c->transform()->children())
        if (t->gameObject()->activeSelf()) ++n;
    return n;
}

float PageView::PageWidth() const {
    auto* sr = GetComponent<ScrollRect>();
    RectTransform* view = sr && sr->viewport ? sr->viewport.get() : GetComponent<RectTransform>();
    return view ? view->rect().width : 0;
}

void PageView::LayoutPages() {
    auto* sr = GetComponent<ScrollRect>();
    auto* c = sr ? sr->content.get() : nullptr;
    if (!c) return;
    float w = PageWidth();
    RectTransform* view = sr->viewport ? sr->viewport.get() : GetComponent<RectTransform>();
    float h = view ? view->rect().height : 0;
    int i = 0;
    for (Transform* t : c->transform()->children()) {
        if (!t->gameObject()->activeSelf()) continue;
        if (auto* page = t->gameObject()->GetComponent<RectTransform>()) {
            page->set_anchorMin({0, 0.5f});
            page->set_anchorMax({0, 0.5f});
            page->set_sizeDelta({w, h});
            // Adding the pivot puts the page's left edge at a multiple of the width: page 2 at
            // width 400 and pivot 0.5 gets x = 1000, so its edge is at 800.
            page->set_anchoredPosition({w * (static_cast<float>(i) + page->pivot().x), 0});
        }
        // A page without a RectTransform still takes a slot, which keeps the indices in step with
        // pageCount().
        ++i;
    }
    c->set_anchorMin({0, 0.5f});
    c->set_anchorMax({0, 0.5f});
    c->set_pivot({0, 0.5f});
    c->set_sizeDelta({w * static_cast<float>(i), h});
}

int PageView::NearestPage() const {
    auto* sr = GetComponent<ScrollRect>();
    float w = PageWidth();
    int n = pageCount();
    if (!sr || w <= 0 || n == 0) return 0;
    // The content hangs from the view's left edge: page p is in view at x = -p pages.
    float p = -sr->contentPosition().x / w;
    // Content at x = -620 with width 400 gives 1.55, so page 2. The clamp covers content pulled
    // past either end.
    return std::clamp(static_cast<int>(std::lround(p)), 0, n - 1);
}

void PageView::Start() {
    LayoutPages();
    // The inner maximum keeps the upper bound at 0 when there are no pages.
    _current = _target = std::clamp(startingPage, 0, std::max(0, pageCount() - 1));
    if (auto* sr = GetComponent<ScrollRect>())
        sr->SetContentPosition({-static_cast<float>(_current) * PageWidth(), sr->contentPosition().y});
    if (auto* b = prevButton.get()) _prevListener = b->onClick.Add([this] { PreviousPage(); });
    if (auto* b = nextButton.get()) _nextListener = b->onClick.Add([this] { NextPage(); });
    // LateUpdate raises this only when the page differs from _current, so the first page is
    // announced here.
    onPageChanged.Raise(_current);
}

void PageView::OnDestroy() {
    if (auto* b = prevButton.get()) b->onClick.Remove(_prevListener);
    if (auto* b = nextButton.get()) b->onClick.Remove(_nextListener);
}

void PageView::StartChange() {
    // A drag calls this at its start and again through GoToPage at its end; the second call does
    // nothing.
    if (_changing) return;
    _changing = true;
    onSelectionChangeStart.Raise();
}

void PageView::GoToPage(int page) {
    int n = pageCount();
    if (n == 0) return;
    page = std::clamp(page, 0, n - 1);
    StartChange();
    _target = page;
    _moving = true;
}

void PageView::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Primary) return;
    _moving = false;
    // LateUpdate changes _current while the content is dragged, so a flick counts from the page
    // where the drag began and turns one page even past the halfway point.
    _dragStartPage = _current;
    StartChange();
}

void PageView::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerButton::Primary) return;
    auto* sr = GetComponent<ScrollRect>();
    if (!sr) return;
    float v = sr->velocity().x;
    int page = NearestPage();
    // Later pages lie at more negative x, so a negative velocity means forward: from page 2, -350
    // against a threshold of 200 goes to page 3.
    if (std::abs(v) > swipeVelocityThreshold) page = v < 0 ? _dragStartPage + 1 : _dragStartPage - 1;
    GoToPage(page);
}

void PageView::LateUpdate() {
    auto* sr = GetComponent<ScrollRect>();
    if (!sr || !sr->content) return;
    if (_moving && !sr->isDragging()) {
        sr->StopMovement();
        float target = -static_cast<float>(_target) * PageWidth();
        Vec2 pos = sr->contentPosition();
        // The cap keeps a long frame from overshooting: 7.5 times 0.2 s would be 1.5, and becomes
        // 1.
        float t = std::min(1.0f, transitionSpeed * Time::unscaledDeltaTime());
        pos.x += (target - pos.x) * t;
        // Easing by a fraction only gets closer, so the last quarter unit is jumped; the equality
        // test below relies on this exact value.
        if (std::abs(target - pos.x) < 0.25f) pos.x = target;
        sr->SetContentPosition(pos);
        if (pos.x == target) _moving = false;
    }
    int nearest = NearestPage();
    if (nearest != _current) {
        _current = nearest;
        onPageChanged.Raise(_current);
    }
    // Checked after the page update, so the end signal carries the page already announced.
    if (_changing && !_moving && !sr->isDragging()) {
        _changing = false;
        onSelectionChangeEnd.Raise(_current);
    }
}

RT_REGISTER_COMPONENT(PageView);

}  // namespace rt
