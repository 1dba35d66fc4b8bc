#pragma once
#include <memory>
#include <string>

#include "runtime/core/Behaviour.h"
#include "runtime/ui/PageView.h"
#include "runtime/ui/Sprite.h"
#include "runtime/ui/Toggle.h"
#include "runtime/ui/ToggleGroup.h"

namespace sushi {

// One dot under the album's pages: lit while its page is in view; tapping it turns there.
class PageCount : public rt::Behaviour {
public:
    int page = 0;                          // serialized; the page view's index
    rt::Ref<rt::PageView> hss;             // serialized
    std::shared_ptr<rt::Sprite> PageCountOn, PageCountOff;
    std::string pageCountOnPicture;        // serialized; the built-in pictures of the two sprites
    std::string pageCountOffPicture;       // serialized

    static void Describe(rt::Fields<PageCount>& f) {
        f.Field("page", &PageCount::page)
            .Field("hss", &PageCount::hss)
            .Field("pageCountOnPicture", &PageCount::pageCountOnPicture)
            .Field("pageCountOffPicture", &PageCount::pageCountOffPicture);
    }

    bool IsLit() const { return _lit; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Show(bool on);
    int _toggleListener = -1, _pageListener = -1;
    bool _lit = false;
};

}  // namespace sushi
