#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"

namespace sushi {

// A sliding door at the back of the room: opens and closes on a tween, and on a tap.
class SlidingDoor : public rt::Behaviour {
public:
    enum class State : int { Closed = 0, Closing = 1, Opened = 2, Opening = 3 };

    rt::Vec3 slidingDistance{0, 0, 0};  // serialized; the open local position
    float slidingDuration = 1;          // serialized; seconds
    State debugStateTo = State::Closed; // serialized; authoring only

    static void Describe(rt::Fields<SlidingDoor>& f) {
        f.Field("slidingDistance", &SlidingDoor::slidingDistance)
            .Field("slidingDuration", &SlidingDoor::slidingDuration)
            .Field("debugStateTo", &SlidingDoor::debugStateTo);
    }

    State CurrentState() const { return _currentState; }
    void Open();
    void Close();

protected:
    void Awake() override;
    void Update() override;

private:
    void OnOpened() { _currentState = State::Opened; }
    void OnClosed() { _currentState = State::Closed; }

    State _currentState = State::Closed;
    rt::Vec3 _initialLocalPosition{0, 0, 0};
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::SlidingDoor::State, {{"Closed", 0}, {"Closing", 1}, {"Opened", 2}, {"Opening", 3}});
