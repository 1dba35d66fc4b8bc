/*
 * Switches a customer's effect groups on and off by mood. SetCurrentStateType stops the old group
 * and starts the new one, and both paths end in SetEmission, which records the flag and applies it
 * to the group's objects. Awake has to build the type-to-group table first, since groups are found
 * through it.
 */
#include "game/counter/CustomerEffectParticles.h"

#include "game/util/ParticleSystemUtils.h"
#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleSystem.h"

namespace sushi {

using ST = CustomerEffectParticles::StateType;

const char* EnumName(ST v) {
    static const char* names[] = {"None", "Walking", "Idling", "Sniffing", "Eating", "Happy",
                                  "Good", "Spicy",   "Paying", "Down",     "Syncope"};
    const int i = static_cast<int>(v);
    // The table has eleven names for values 0 to 10, so a new state needs both a name and a higher
    // bound; a value outside the range reads as "None".
    return i >= 0 && i <= 10 ? names[i] : "None";
}

void CustomerEffectParticles::Awake() {
    _effects = {{ST::Walking, &walkParticles},  {ST::Idling, &idleParticles}, {ST::Sniffing, &smellParticles},
                {ST::Eating, &eatParticles},    {ST::Happy, &happyParticles}, {ST::Good, &goodParticles},
                {ST::Spicy, &spicyParticles},   {ST::Paying, &payParticles},  {ST::Down, &downParticles},
                {ST::Syncope, &syncopeParticles}};
    // Groups authored as switched on are silenced here, and plain shapes are hidden, before the
    // first mood is chosen.
    StopAllEffects();
}

void CustomerEffectParticles::SetCurrentStateType(ST value) {
    // Repeating the current type changes nothing, so a running group is not restarted. Changing to
    // None only stops the old group, because None has no entry in the table.
    if (value == _current) return;
    StopEffects(_current);
    _current = value;
    StartEffects(value);
}

// Emission is the group's own switch: objects stay as they are when it goes off, so what was
// emitted can fade out by itself.
void CustomerEffectParticles::SetEmission(ST stateType, bool on) {
    if (stateType == ST::None) return;
    _emitting[stateType] = on;
    auto it = _effects.find(stateType);
    if (it == _effects.end()) return;
    for (const auto& o : *it->second) {
        rt::GameObject* go = o.get();
        if (!go) continue;
        ParticleSystemUtils::SetEmissionEnabled(go, on);
        // Particles die out by themselves; a plain shape has nothing to fade, so it goes.
        if (!on && go->GetComponentsInChildren<rt::ParticleSystem>(true).empty()) go->SetActive(false);
    }
}

void CustomerEffectParticles::StartEffects(ST stateType) {
    auto it = _effects.find(stateType);
    if (it == _effects.end()) return;
    for (const auto& o : *it->second)
        if (auto* go = o.get()) go->SetActive(true);
    // Activation comes first because an earlier stop may have deactivated plain shapes, and
    // SetEmission does not turn objects back on.
    SetEmission(stateType, true);
}

void CustomerEffectParticles::StopEffects(ST stateType) { SetEmission(stateType, false); }

void CustomerEffectParticles::StopAllEffects() {
    for (const auto& [type, objects] : _effects) SetEmission(type, false);
}

bool CustomerEffectParticles::IsEmitting(ST stateType) const {
    auto it = _emitting.find(stateType);
    return it != _emitting.end() && it->second;
}

RT_REGISTER_COMPONENT(CustomerEffectParticles);

}  // namespace sushi
