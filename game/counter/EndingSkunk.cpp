#include "game/counter/EndingSkunk.h"

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"

namespace sushi {

void EndingSkunk::OnAnimationEvent(const rt::AnimationEvent& e) {
    if (e.functionName == "OnSkunkByebyeEnded") OnSkunkByebyeEnded();
}

void EndingSkunk::OnSkunkByebyeEnded() {
    // A looping farewell passes the point again; the ending begins once.
    if (_announced) return;
    _announced = true;
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_ON_SKUNK_START_GO_OUT);
}

RT_REGISTER_COMPONENT(EndingSkunk);

}  // namespace sushi
