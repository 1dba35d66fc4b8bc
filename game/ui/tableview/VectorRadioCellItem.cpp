/*
 * Switches a list item between its size at rest and a larger one when its selection changes. Awake
 * records the size at rest, which Apply returns to, so it has to run before the first change.
 */
#include "game/ui/tableview/VectorRadioCellItem.h"

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/Text.h"

namespace sushi {

void VectorRadioCellItem::Awake() {
    const rt::Vec3 s = transform()->localScale();
    _initialItemScale = {s.x, s.y};
    _initialItemScaleZ = s.z;
    _rectTransform = GetComponent<rt::RectTransform>();
    if (_rectTransform) _initialHeight = _rectTransform->rect().height;
}

void VectorRadioCellItem::set_Selected(bool selected) {
    if (selected == _selected) return;
    _selected = selected;
    Apply();
}

void VectorRadioCellItem::Apply() {
    // The height is worked out from the recorded one, not the current one, so repeated switching
    // does not add up: 40 becomes 60 and then 40 again.
    if (selectedMode == SelectedMode::Height) {
        if (auto* r = _rectTransform.get())
            r->SetSizeWithCurrentAnchors(rt::RectTransform::Axis::Vertical,
                                         _selected ? _initialHeight * _itemScaleYOnSelected : _initialHeight);
        return;
    }
    // Here 1.5 is the selected y scale itself, not a factor on the initial one.
    transform()->set_localScale(
        {_initialItemScale.x, _selected ? _itemScaleYOnSelected : _initialItemScale.y, _initialItemScaleZ});
}

void VectorRadioCellItem::set_Label(const std::string& text) {
    if (auto* t = GetComponentInChildren<rt::Text>(true)) t->SetText(text);
}

RT_REGISTER_COMPONENT(VectorRadioCellItem);

}  // namespace sushi
