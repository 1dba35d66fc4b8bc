/*
 * Runs the theme shop around its page view: it plays the music of the page in view, closes the
 * shop and tells the autoplay bot where to tap. The view's events drive the music, fading it out
 * when a turn starts and playing the new page's clip when it ends. PanelOfPage links a page index
 * to its panel, which gives the theme for the music and the button for the bot. Once CloseScene
 * has set _closing, no new music starts and further closes are ignored.
 */
#include "game/menus/ThemeShopUIHandler.h"

#include <algorithm>

#include "game/app/AppConst.h"
#include "game/flow/StateManager.h"
#include "game/menus/ConfirmDialog.h"
#include "game/menus/ThemeShopPanel.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/scenefile/AssetSource.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/ScrollRect.h"

namespace sushi {

using ST = AppConst::SceneType;
using API = StateManager::SceneManagementAPI;

namespace {

// The shop plays the very clips the counter dresses itself with (their data is shared by
// count): the configuration the counter's archive brought, still loaded while the counter is.
ThemeConfigList* CounterThemeConfigs() {
    // More than one list may be loaded, so the one wanted is picked by the asset path of its
    // object; null if the counter's is not there.
    for (ThemeConfigList* list : rt::Object::FindAllOfType<ThemeConfigList>())
        if (auto path = rt::AssetSource::FindPathOf(list->gameObject()); path && *path == "templates/theme_configs")
            return list;
    return nullptr;
}

std::optional<rt::Vec2> CentreOf(const rt::Component* c) {
    auto* rect = c ? c->GetComponent<rt::RectTransform>() : nullptr;
    return rect ? std::optional<rt::Vec2>(rect->ScreenRect().center()) : std::nullopt;
}

}  // namespace

void ThemeShopUIHandler::Awake() {
    if (!themeConfigList)
        if (auto* list = CounterThemeConfigs()) themeConfigList = list;
    if (!themeConfigList) rt::Log::Warning("ThemeShopUIHandler: no theme configurations; the pages play no music");
}

void ThemeShopUIHandler::OnEnable() {
    rt::PageView* view = scrollSnap.get();
    if (!view) return;
    rt::Ref<ThemeShopUIHandler> self(this);
    _changeStartListener = view->onSelectionChangeStart.Add([self] {
        if (auto* h = self.get()) h->OnPageSelectionChangeStart();
    });
    _pageChangedListener = view->onPageChanged.Add([self](int index) {
        if (auto* h = self.get()) h->OnPageSelectionPageChanged(index);
    });
    _changeEndListener = view->onSelectionChangeEnd.Add([self](int index) {
        if (auto* h = self.get()) h->OnPageSelectionChangeEnd(index);
    });
}

void ThemeShopUIHandler::OnDisable() {
    rt::PageView* view = scrollSnap.get();
    if (!view) return;
    view->onSelectionChangeStart.Remove(_changeStartListener);
    view->onPageChanged.Remove(_pageChangedListener);
    view->onSelectionChangeEnd.Remove(_changeEndListener);
    // Back to -1, so that no old id is left to be used before OnEnable registers again.
    _changeStartListener = _pageChangedListener = _changeEndListener = -1;
}

void ThemeShopUIHandler::Start() {
    UIHandlerBase::Start();
    // NextAutoplayTap counts its two second pause from here.
    _openedAt = rt::Time::timeAsDouble();
    rt::Ref<ThemeShopUIHandler> self(this);
    _bindings.Add(closeButton, [self] {
        if (auto* h = self.get()) h->OnClickCloseBtn();
    });
    // This and the next binding add just the click sound; turning the page is not done here.
    _bindings.Add(prevButton, [self] {
        if (auto* h = self.get()) h->PlayUIButtonSE();
    });
    _bindings.Add(nextButton, [self] {
        if (auto* h = self.get()) h->PlayUIButtonSE();
    });
    // The page view may have announced its first page before this handler listened.
    if (auto* view = scrollSnap.get()) OnPageSelectionPageChanged(view->currentPage());
}

// A dialog over the shop hears the back key in the same frame: the shop answers only its own.
void ThemeShopUIHandler::OnBackKeyDown() {
    if (StateManager::Instance()->GetCurrentScene() == ST::ThemeShopScene) OnClickCloseBtn();
}

void ThemeShopUIHandler::OnClickCloseBtn() {
    if (_closing) return;
    PlayUIButtonSE(true);
    CloseScene();
}

void ThemeShopUIHandler::CloseScene() {
    // Refused while another scene is in front, and then the shop must stay usable.
    if (_closing || StateManager::Instance()->GetCurrentScene() != ST::ThemeShopScene) return;
    // Set before the request, so a page turn that ends during the closing cannot start music over
    // the fade.
    _closing = true;
    StateManager::Instance()->Request(API::PopScene, this);
    FadeAudioTo(bgmAudioSource.get(), kMusicFadeSeconds, 0);
}

void ThemeShopUIHandler::OnPageSelectionChangeStart() { FadeAudioTo(bgmAudioSource.get(), kMusicFadeSeconds, 0); }

void ThemeShopUIHandler::OnPageSelectionPageChanged(int index) {
    rt::AudioSource* source = bgmAudioSource.get();
    // Acts just while the source has no clip, which gives the first page its music. On later turns
    // the clip is set and OnPageSelectionChangeEnd does the work.
    if (source && !source->clip) PlayPageMusic(index);
}

void ThemeShopUIHandler::OnPageSelectionChangeEnd(int index) { PlayPageMusic(index); }

ThemeShopPanel* ThemeShopUIHandler::PanelOfPage(int index) const {
    rt::PageView* view = scrollSnap.get();
    auto* scroll = view ? view->GetComponent<rt::ScrollRect>() : nullptr;
    rt::RectTransform* content = scroll ? scroll->content.get() : nullptr;
    if (!content || index < 0) return nullptr;
    const auto& pages = content->transform()->children();
    // Page indexes follow the order of the content's children: with three pages 0 to 2 are valid,
    // and 3 gives null like a negative index.
    if (static_cast<size_t>(index) >= pages.size()) return nullptr;
    return pages[static_cast<size_t>(index)]->gameObject()->GetComponentInChildren<ThemeShopPanel>(true);
}

void ThemeShopUIHandler::PlayPageMusic(int index) {
    if (_closing) return;
    rt::AudioSource* source = bgmAudioSource.get();
    ThemeShopPanel* panel = PanelOfPage(index);
    ThemeConfigList* list = themeConfigList.get();
    // Everything is checked before the source is touched, so a page without a configuration or
    // clip does not replace the one already set.
    if (!source || !panel || !list) return;
    const ThemeConfig* config = list->GetThemeConfig(panel->themeId);
    rt::AudioClip* clip = config ? config->bgm.get() : nullptr;
    if (!clip) return;
    // A turn has usually just started a fade to 0; left running, it would pull the volume down
    // again after it is set to 1 below.
    CancelAudioFade();
    // The shop holds its own count on each clip it plays: the counter's hold on the same clip
    // is its own, so leaving the shop never silences the counter.
    const bool recorded = std::any_of(_loadedClipList.begin(), _loadedClipList.end(),
                                      [clip](const rt::Ref<rt::AudioClip>& c) { return c.get() == clip; });
    // Recorded just when this call loaded the data, and once per clip: going from page 0 to 1 and
    // back, with two different clips, leaves two entries. OnDestroy can then match each load with
    // one unload.
    if (!recorded && !clip->preloadAudioData() && clip->LoadAudioData()) _loadedClipList.emplace_back(clip);
    source->clip = config->bgm;
    source->volume = 1;
    source->Play();
}

void ThemeShopUIHandler::OnDestroy() {
    _bindings.Clear();
    if (auto* source = bgmAudioSource.get()) {
        // The source stops and drops its clip first, so the data is not unloaded while it is still
        // playing.
        source->Stop();
        source->clip.reset();
    }
    for (auto& ref : _loadedClipList)
        if (auto* clip = ref.get(); clip && !clip->preloadAudioData()) clip->UnloadAudioData();
    _loadedClipList.clear();
}

std::optional<AutoplayTarget::Tap> ThemeShopUIHandler::NextAutoplayTap(const Context&) {
    auto* state = StateManager::Instance();
    const ST current = state->GetCurrentScene();
    // The shop's own question: the bot buys what it chose.
    if (current == ST::ConfirmDialog) {
        // An active Price marks the dialog as a purchase question; for another dialog the shop
        // offers no tap.
        for (auto* dialog : rt::Object::FindAllOfType<ConfirmDialog>())
            if (auto at = CentreOf(dialog->yesButton.get()); at && dialog->Price && dialog->Price->activeSelf()) return At(*at, "Dialog/Yes");
        return std::nullopt;
    }
    if (current != ST::ThemeShopScene) return std::nullopt;
    // Opened at 10.0, the shop makes the bot wait until 12.0. A closing shop or a moving page
    // makes it wait too, so that it does not tap a button on its way out.
    if (_closing || rt::Time::timeAsDouble() - _openedAt < 2.0) return Wait();
    rt::PageView* view = scrollSnap.get();
    if (view && view->isMoving()) return Wait();
    // The first theme it can buy: turn to its page, then press its button.
    const int pages = view ? view->pageCount() : 0;
    for (int i = 0; i < pages; ++i) {
        ThemeShopPanel* panel = PanelOfPage(i);
        // IsBuyable compares just the price with the balance, so owned themes have to be skipped
        // separately.
        if (!panel || !panel->IsBuyable() || ThemeManager::Instance()->HasTheme(panel->themeId)) continue;
        // Each call gives one tap. From page 0 with the first buyable theme on page 2, the bot
        // gets Next, waits for the turn, gets Next again and then Buy. The view cannot be null
        // here, since without one the page count is 0.
        if (view->currentPage() != i) {
            const bool forward = view->currentPage() < i;
            if (auto at = CentreOf(forward ? nextButton.get() : prevButton.get()))
                return At(*at, forward ? "Shop/Next" : "Shop/Prev");
            return Wait();
        }
        if (auto at = CentreOf(panel->button ? panel->button->GetComponent<rt::Button>() : nullptr)) return At(*at, "Shop/Buy");
    }
    // Reached when no page offers a purchase, so the bot leaves the shop instead of staying in it.
    if (auto at = CentreOf(closeButton.get())) return At(*at, "Shop/Close");
    return Wait();
}

RT_REGISTER_COMPONENT(ThemeShopUIHandler);

}  // namespace sushi
