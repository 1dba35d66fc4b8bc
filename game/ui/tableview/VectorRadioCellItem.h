#pragma once
#include <string>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

// A labelled item of a list that grows when it is the chosen one: taller, or stretched in y.
class VectorRadioCellItem : public rt::Behaviour {
public:
    enum class SelectedMode : int { ScaleY = 0, Height = 1 };

    SelectedMode selectedMode = SelectedMode::ScaleY;  // serialized

    static void Describe(rt::Fields<VectorRadioCellItem>& f) {
        f.Field("selectedMode", &VectorRadioCellItem::selectedMode);
    }

    bool Selected() const { return _selected; }
    void set_Selected(bool selected);
    void set_Label(const std::string& text);

protected:
    void Awake() override;

private:
    void Apply();

    rt::Ref<rt::RectTransform> _rectTransform;
    rt::Vec2 _initialItemScale{1, 1};
    float _initialItemScaleZ = 1;  // kept as it was: a flat scale would hide the item
    float _itemScaleYOnSelected = 1.5f;
    float _initialHeight = 0;
    bool _selected = false;
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::VectorRadioCellItem::SelectedMode, {{"ScaleY", 0}, {"Height", 1}});
