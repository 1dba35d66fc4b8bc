#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/data/MasterTables.h"
#include "game/ui/UIHandlerBase.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Sprite.h"

namespace sushi {

// One entry cell of the album: its background, and the photo of the plate once it was taken.
class CollectionContent : public UIHandlerBase {
public:
    CollectionData collection;                 // id 0: the table has no row for this cell
    std::shared_ptr<rt::Sprite> sushiBG;       // shown behind a photo
    std::string sushiBGPicture;                // serialized; the built-in picture sushiBG comes from
    rt::Ref<rt::GameObject> effect;            // serialized; the reveal effect
    rt::Ref<rt::GameObject> captureImageObj;   // serialized; holds the image of the photo
    rt::Ref<rt::Image> BG;                     // serialized; the cell's background
    int currentPage = 1;

    static void Describe(rt::Fields<CollectionContent>& f) {
        auto base = f.template As<UIHandlerBase>();
        UIHandlerBase::Describe(base);
        f.Field("sushiBGPicture", &CollectionContent::sushiBGPicture)
            .Field("effect", &CollectionContent::effect)
            .Field("captureImageObj", &CollectionContent::captureImageObj)
            .Field("BG", &CollectionContent::BG);
    }

    // The reveal: the effect, then the photo, then the end; later pages wait for the scroll.
    void OnMatched(std::function<void()> onEffectStartCallback, std::function<void()> onEffectEndCallback);
    void HandleImageDisplay() { DisplayCapture(); }
    void DisplayCapture();
    bool HasPhoto() const { return _photo != nullptr; }
    // The seconds from the page's start to the effect, the photo and the end of a reveal.
    static float RevealDelay(int page) { return page <= 1 ? 0.0f : 1.5f; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    rt::Routine Reveal(std::function<void()> onStart, std::function<void()> onEnd);
    std::shared_ptr<rt::Sprite> _photo;
    rt::RoutineHandle _reveal;
};

}  // namespace sushi
