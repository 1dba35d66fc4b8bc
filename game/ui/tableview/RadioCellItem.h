#pragma once
#include <memory>

#include "runtime/anim/Animator.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Sprite.h"

namespace sushi {

// One selectable icon of a menu: its animators show whether it is the chosen one.
class RadioCellItem : public rt::Behaviour {
public:
    int sort = 0;                    // serialized; order within its cell
    int sort2 = 0;                   // serialized; order within a cell that has empty slots
    rt::Ref<rt::Image> iconImage;    // serialized
    rt::Ref<rt::Image> bgImage;      // serialized

    static void Describe(rt::Fields<RadioCellItem>& f) {
        f.Field("sort", &RadioCellItem::sort)
            .Field("sort2", &RadioCellItem::sort2)
            .Field("iconImage", &RadioCellItem::iconImage)
            .Field("bgImage", &RadioCellItem::bgImage);
    }

    int ItemIndex() const { return _itemIndex; }
    void set_ItemIndex(int index) { _itemIndex = index; }
    bool Selected() const { return _selected; }
    // Selecting the item pins the carousel cell that holds it: that cell is destroyed rather
    // than pooled when it leaves the view.
    void set_Selected(bool selected);
    void set_IconSprite(std::shared_ptr<rt::Sprite> sprite) { Show(iconImage.get(), std::move(sprite)); }
    void set_BgSprite(std::shared_ptr<rt::Sprite> sprite) { Show(bgImage.get(), std::move(sprite)); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static void Show(rt::Image* image, std::shared_ptr<rt::Sprite> sprite);
    void ApplyState();

    rt::Ref<rt::Animator> _iconAnimator, _bgAnimator;
    int _itemIndex = 0;
    bool _selected = false;
};

}  // namespace sushi
