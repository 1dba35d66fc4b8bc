/*
 * Passes an item's selected flag to the animators of its two images and pins the surrounding cell
 * once the item is selected.
 */
#include "game/ui/tableview/RadioCellItem.h"

#include "game/ui/tableview/TableViewCell.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"

namespace sushi {

namespace {
constexpr const char* kSelected = "Selected";
}

void RadioCellItem::Awake() {
    if (iconImage) _iconAnimator = iconImage->GetComponent<rt::Animator>();
    if (bgImage) _bgAnimator = bgImage->GetComponent<rt::Animator>();
}

// A selection made before Awake found the animators reaches them here, because set_Selected
// ignores a repeat of the same value.
void RadioCellItem::OnEnable() { ApplyState(); }

void RadioCellItem::ApplyState() {
    if (auto* a = _iconAnimator.get()) a->SetBool(kSelected, _selected);
    if (auto* a = _bgAnimator.get()) a->SetBool(kSelected, _selected);
}

void RadioCellItem::set_Selected(bool selected) {
    if (selected == _selected) return;
    _selected = selected;
    ApplyState();
    // Only selecting touches the flag; deselecting does not lift it, so the cell stays out of the
    // pool.
    if (selected)
        if (auto* cell = GetComponentInParent<TableViewCell>(true)) cell->set_NotReusable(true);
}

void RadioCellItem::Show(rt::Image* image, std::shared_ptr<rt::Sprite> sprite) {
    if (!image) return;
    image->set_enabled(sprite != nullptr);
    image->sprite = std::move(sprite);
}

void RadioCellItem::OnDestroy() {
    if (auto* i = iconImage.get()) i->sprite.reset();
    if (auto* i = bgImage.get()) i->sprite.reset();
}

RT_REGISTER_COMPONENT(RadioCellItem);

}  // namespace sushi
