#pragma once
#include "game/app/AutoplayTarget.h"
#include "runtime/anim/Timeline.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Ref.h"

namespace sushi {

// Plays the nigiri cut-scene and pops it when it ends, or when the player taps after its
// first 1.5 seconds.
class TransitionEventHander : public rt::Behaviour, public AutoplayTarget {
public:
    rt::Ref<rt::Timeline> director;  // serialized

    static void Describe(rt::Fields<TransitionEventHander>& f) {
        f.Field("director", &TransitionEventHander::director);
    }

    static constexpr float SKIPPABLE_AFTER_SECONDS = 1.5f;

    // The headless player taps the cut-scene away once it may be skipped.
    std::optional<Tap> NextAutoplayTap(const Context& context) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void Finish();

    bool _touchStarted = false;
    rt::Ref<rt::Timeline> _listenedTo;
    int _stoppedListener = 0;
};

}  // namespace sushi
