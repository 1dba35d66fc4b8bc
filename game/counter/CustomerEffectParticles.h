/*
 * Holds the effect objects of a customer, sorted into one serialized list per mood, and the record
 * of which groups are emitting. Callers normally change mood through SetCurrentStateType, which
 * pairs the stop of one group with the start of the next. The single-group calls work beside it
 * and leave the current type alone.
 */
#pragma once
#include <map>
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"

namespace sushi {

// A customer's effects: one group of effect objects per mood; one group plays at a time.
class CustomerEffectParticles : public rt::Behaviour {
public:
    enum class StateType : int {
        None = 0, Walking = 1, Idling = 2, Sniffing = 3, Eating = 4, Happy = 5, Good = 6, Spicy = 7, Paying = 8,
        Down = 9, Syncope = 10,
    };
    using Objects = std::vector<rt::Ref<rt::GameObject>>;

    Objects walkParticles, idleParticles, smellParticles, eatParticles, happyParticles, goodParticles, spicyParticles,
        payParticles, downParticles, syncopeParticles;  // serialized

    static void Describe(rt::Fields<CustomerEffectParticles>& f) {
        using C = CustomerEffectParticles;
        f.Field("walkParticles", &C::walkParticles).Field("idleParticles", &C::idleParticles)
            .Field("smellParticles", &C::smellParticles).Field("eatParticles", &C::eatParticles)
            .Field("happyParticles", &C::happyParticles).Field("goodParticles", &C::goodParticles)
            .Field("spicyParticles", &C::spicyParticles).Field("payParticles", &C::payParticles)
            .Field("downParticles", &C::downParticles).Field("syncopeParticles", &C::syncopeParticles);
    }

    StateType CurrentStateType() const { return _current; }
    void SetCurrentStateType(StateType value);
    // Does not update CurrentStateType, and a later SetCurrentStateType stops only the type it has
    // recorded itself.
    void StartEffects(StateType stateType);
    void StopEffects(StateType stateType);
    void StopAllEffects();
    bool IsEmitting(StateType stateType) const;

protected:
    void Awake() override;

private:
    void SetEmission(StateType stateType, bool on);

    // Points at the list members above, so the lists are neither copied nor owned here.
    std::map<StateType, Objects*> _effects;
    // A type that was never switched has no entry and counts as not emitting.
    std::map<StateType, bool> _emitting;
    StateType _current = StateType::None;
};

const char* EnumName(CustomerEffectParticles::StateType v);

}  // namespace sushi
