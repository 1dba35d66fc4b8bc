/*
 * Keeps a toggle's on state, its graphic and its group in step. Enabling the toggle or giving it a
 * group registers it and, if it is on, has the group switch the others off. Clicks and both
 * setters end in Set, which may refuse the change.
 */
#include "runtime/ui/Toggle.h"

#include "runtime/ui/ToggleGroup.h"

namespace rt {

ToggleGroup* Toggle::group() const { return _group.get(); }

void Toggle::set_group(ToggleGroup* g) {
    if (auto* old = _group.get()) old->Unregister(this);
    _group = g;
    if (g && isActiveAndEnabled()) {
        g->Register(this);
        if (_isOn) g->NotifyToggleOn(this, true);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (auto* g = _group.get()) {
        g->Register(this);
        if (_isOn) g->NotifyToggleOn(this, true);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (auto* g = _group.get()) g->Unregister(this);
    Selectable::OnDisable();
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Primary || !IsInteractable()) return;
    set_isOn(!_isOn);
}

void Toggle::Set(bool v, bool notify) {
    if (_isOn == v) return;
    ToggleGroup* g = _group.get();
    // The last one on in a group that does not allow none stays on.
    if (!v && g && g->Contains(this) && !g->allowSwitchOff && isActiveAndEnabled()) return;
    // Stored before the group is told, because listeners of the toggles it switches off may
    // already read this one's state.
    _isOn = v;
    if (v && g && g->Contains(this)) g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Raise(_isOn);
}

void Toggle::ShowGraphic() {
    if (auto* gr = graphic.get()) gr->set_enabled(_isOn);
}

RT_REGISTER_COMPONENT(Toggle);

}  // namespace rt
