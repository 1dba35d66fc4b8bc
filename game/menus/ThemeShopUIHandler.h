/*
 * Declares the component behind the theme shop screen, which is both a UI handler with the usual
 * lifecycle and back-key hooks and a source of taps for autoplay. Its references are filled in
 * from serialized data through Describe. A page change reaches it in three callbacks, start, page
 * changed and end, and a listener id is held for each.
 */
#pragma once
#include <vector>

#include "game/app/AutoplayTarget.h"
#include "game/data/ThemeConfigList.h"
#include "game/ui/ButtonBindings.h"
#include "game/ui/UIHandlerBase.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/PageView.h"

namespace sushi {

// A forward declaration is enough, as the header only names a pointer to it in PanelOfPage.
class ThemeShopPanel;

// The theme shop's handler: one page per theme, each playing its theme's music while in view.
class ThemeShopUIHandler : public UIHandlerBase, public AutoplayTarget {
public:
    static constexpr float kMusicFadeSeconds = 0.5f;

    rt::Ref<rt::Button> closeButton;             // serialized
    rt::Ref<rt::Button> prevButton;              // serialized
    rt::Ref<rt::Button> nextButton;              // serialized
    rt::Ref<rt::PageView> scrollSnap;            // serialized
    rt::Ref<ThemeConfigList> themeConfigList;    // serialized; the counter's own when left empty
    rt::Ref<rt::AudioSource> bgmAudioSource;     // serialized

    static void Describe(rt::Fields<ThemeShopUIHandler>& f) {
        auto base = f.template As<UIHandlerBase>();
        // The base describes its fields through the same collector, viewed as the base type, ahead
        // of the six added here. Without this call the base's fields would not be described for
        // this class.
        UIHandlerBase::Describe(base);
        f.Field("closeButton", &ThemeShopUIHandler::closeButton)
            .Field("prevButton", &ThemeShopUIHandler::prevButton)
            .Field("nextButton", &ThemeShopUIHandler::nextButton)
            .Field("scrollSnap", &ThemeShopUIHandler::scrollSnap)
            .Field("themeConfigList", &ThemeShopUIHandler::themeConfigList)
            .Field("bgmAudioSource", &ThemeShopUIHandler::bgmAudioSource);
    }

    void OnClickCloseBtn();
    // Pops the shop once, the music fading.
    void CloseScene();
    bool IsClosing() const { return _closing; }
    void OnPageSelectionChangeStart();
    void OnPageSelectionPageChanged(int index);
    void OnPageSelectionChangeEnd(int index);
    const std::vector<rt::Ref<rt::AudioClip>>& LoadedClips() const { return _loadedClipList; }
    ThemeShopPanel* PanelOfPage(int index) const;

    std::optional<Tap> NextAutoplayTap(const Context& context) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnBackKeyDown() override;

private:
    void PlayPageMusic(int index);

    std::vector<rt::Ref<rt::AudioClip>> _loadedClipList;
    bool _closing = false;
    // All three ids start at -1, so a handler that has not yet subscribed can be told from one
    // that has.
    int _changeStartListener = -1, _pageChangedListener = -1, _changeEndListener = -1;
    ButtonBindings _bindings;
    double _openedAt = 0;
};

}  // namespace sushi
