#pragma once
#include "game/audio/DestroyOnAudioPlayEnd.h"
#include "game/ui/UIHandlerBase.h"

namespace sushi {

// The completion scene's interface: the kappa speaks, and a tap or five seconds take the plate
// back to the counter.
class CompletionUIHandler : public UIHandlerBase {
public:
    rt::Ref<DestroyOnAudioPlayEnd> destroyOnAudioPlayEnd;  // serialized

    static constexpr float kEndAfterSeconds = 5.0f;
    static constexpr float kVoiceAfterSeconds = 1.2f;

    static void Describe(rt::Fields<CompletionUIHandler>& f) {
        auto base = f.template As<UIHandlerBase>();
        UIHandlerBase::Describe(base);
        f.Field("destroyOnAudioPlayEnd", &CompletionUIHandler::destroyOnAudioPlayEnd);
    }

    void EndKitchen();
    bool hasEnded() const { return _ended; }
    bool voicePlayed() const { return _voicePlayed; }

protected:
    void Start() override;
    void Update() override;

private:
    void PlayVoice();

    rt::RoutineHandle _voiceRoutine;
    rt::RoutineHandle _endRoutine;
    bool _voicePlayed = false;
    bool _ended = false;
};

}  // namespace sushi
