#pragma once
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"

namespace rt {

class Toggle;

// At most one of its toggles is on; with allowSwitchOff false, the one that is on cannot be
// clicked off.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;  // serialized

    static void Describe(Fields<ToggleGroup>& f) { f.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // A member turned on: the others go off.
    void NotifyToggleOn(Toggle* t, bool notify);
    bool Contains(const Toggle* t) const;

private:
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace rt
