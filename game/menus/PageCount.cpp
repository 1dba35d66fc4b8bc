/*
 * Keeps a dot, its toggle and the page view in step in both directions. A toggle switched on
 * lights the dot and asks the view for its page; a page change sets the toggle and the sprite.
 * Awake readies the sprites before Start first shows one, and OnDestroy removes both listeners.
 */
#include "game/menus/PageCount.h"

#include "game/menus/MenuPicture.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/Image.h"

namespace sushi {

void PageCount::Awake() {
    if (!PageCountOn && !pageCountOnPicture.empty()) PageCountOn = LoadMenuPicture(pageCountOnPicture);
    if (!PageCountOff && !pageCountOffPicture.empty()) PageCountOff = LoadMenuPicture(pageCountOffPicture);
}

void PageCount::Start() {
    rt::PageView* view = hss.get();
    // Without a page view the dot starts unlit.
    Show(view && view->currentPage() == page);
    rt::Ref<PageCount> self(this);
    if (auto* toggle = GetComponent<rt::Toggle>()) {
        toggle->SetIsOnWithoutNotify(_lit);
        _toggleListener = toggle->onValueChanged.Add([self](bool on) {
            auto* d = self.get();
            if (!d) return;
            d->Show(on);
            // A view already on this page is not asked again.
            if (auto* v = d->hss.get(); on && v && v->currentPage() != d->page) v->GoToPage(d->page);
        });
    }
    // The page view knows nothing of dots: each follows the page in view.
    if (view)
        _pageListener = view->onPageChanged.Add([self](int index) {
            auto* d = self.get();
            if (!d) return;
            // Set without notice, so that following the view does not run the toggle's listener
            // and request a page in turn.
            if (auto* toggle = d->GetComponent<rt::Toggle>()) toggle->SetIsOnWithoutNotify(index == d->page);
            d->Show(index == d->page);
        });
}

void PageCount::Show(bool on) {
    _lit = on;
    if (auto* image = GetComponent<rt::Image>()) image->sprite = on ? PageCountOn : PageCountOff;
}

void PageCount::OnDestroy() {
    // An id still at -1 means Start added no listener.
    if (auto* toggle = GetComponent<rt::Toggle>(); toggle && _toggleListener >= 0)
        toggle->onValueChanged.Remove(_toggleListener);
    if (auto* view = hss.get(); view && _pageListener >= 0) view->onPageChanged.Remove(_pageListener);
    if (auto* image = GetComponent<rt::Image>()) image->sprite.reset();
    PageCountOn.reset();
    PageCountOff.reset();
}

RT_REGISTER_COMPONENT(PageCount);

}  // namespace sushi
