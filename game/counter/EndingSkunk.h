#pragma once
#include "runtime/anim/Animator.h"
#include "runtime/core/Behaviour.h"

namespace sushi {

// The skunk that closes the round; its farewell animation tells the counter when it is done.
class EndingSkunk : public rt::Behaviour, public rt::AnimationEventReceiver {
public:
    void OnAnimationEvent(const rt::AnimationEvent& e) override;
    void OnSkunkByebyeEnded();

private:
    bool _announced = false;
};

}  // namespace sushi
