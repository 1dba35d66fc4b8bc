#pragma once
#include "runtime/core/Signal.h"
#include "runtime/ui/Selectable.h"

namespace rt {

class ToggleGroup;

// An on/off control; its `graphic` (a check mark) shows while it is on. In a group, turning one
// on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;  // serialized
    Signal<bool> onValueChanged;

    static void Describe(Fields<Toggle>& f) {
        auto base = f.template As<Selectable>();
        Selectable::Describe(base);
        f.Field("graphic", &Toggle::graphic).Field("isOn", &Toggle::_isOn).Field("group", &Toggle::_group);
    }

    bool isOn() const { return _isOn; }
    void set_isOn(bool v) { Set(v, true); }
    void SetIsOnWithoutNotify(bool v) { Set(v, false); }

    ToggleGroup* group() const;
    void set_group(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool v, bool notify);
    void ShowGraphic();

    bool _isOn = true;
    Ref<ToggleGroup> _group;
};

}  // namespace rt
