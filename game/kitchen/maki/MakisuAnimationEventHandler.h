#pragma once
#include "runtime/anim/Animator.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"

namespace sushi {

// Answers the bamboo mat's clip events: the rolled rice body appears (hidden below the table)
// as the mat starts to close, the flat sheets go when it has closed, and the two turning points
// are announced on the event bus. Events of a clip playing the other way do nothing.
class MakisuAnimationEventHandler : public rt::Behaviour, public rt::AnimationEventReceiver {
public:
    rt::Ref<rt::GameObject> syari;  // serialized: the flat rice sheet
    rt::Ref<rt::GameObject> nori;   // serialized: the seaweed sheet

    static void Describe(rt::Fields<MakisuAnimationEventHandler>& f) {
        f.Field("syari", &MakisuAnimationEventHandler::syari).Field("nori", &MakisuAnimationEventHandler::nori);
    }

    static constexpr float kHiddenBodyY = -15;

    void OnAnimationStart(const rt::AnimationEvent& e);
    void OnAnimationEnd(const rt::AnimationEvent& e);
    void OnMakisuHeightGetMax(const rt::AnimationEvent& e);
    void OnMakisuWillOpened(const rt::AnimationEvent& e);

    void OnAnimationEvent(const rt::AnimationEvent& e) override;
};

}  // namespace sushi
