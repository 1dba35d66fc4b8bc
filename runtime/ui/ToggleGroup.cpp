/*
 * Holds the registered toggles and switches members off when one turns on or when all are cleared.
 * Both paths call back into Toggle, whose setter consults allowSwitchOff, so the flag is raised
 * around those calls and then put back. Membership starts and ends with the toggles' own Register
 * and Unregister calls.
 */
#include "runtime/ui/ToggleGroup.h"

#include <algorithm>

#include "runtime/ui/Toggle.h"

namespace rt {

void ToggleGroup::Register(Toggle* t) {
    if (!Contains(t)) _toggles.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Also drops references whose toggle is gone.
    std::erase_if(_toggles, [&](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

bool ToggleGroup::Contains(const Toggle* t) const {
    return std::any_of(_toggles.begin(), _toggles.end(), [&](const Ref<Toggle>& r) { return r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Walks a copy, since a listener run by set_isOn may enable or disable toggles and so change
    // _toggles.
    auto toggles = _toggles;
    for (auto& r : toggles) {
        Toggle* t = r.get();
        if (!t || t == on || !t->isOn()) continue;
        // Switching a member off from here must not be refused by the no-switch-off rule.
        bool keep = allowSwitchOff;
        allowSwitchOff = true;
        if (notify) t->set_isOn(false);
        else t->SetIsOnWithoutNotify(false);
        allowSwitchOff = keep;
    }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : _toggles)
        if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    auto toggles = _toggles;
    for (auto& r : toggles)
        if (Toggle* t = r.get()) notify ? t->set_isOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff = keep;
}

RT_REGISTER_COMPONENT(ToggleGroup);

}  // namespace rt
