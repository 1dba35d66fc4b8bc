#include "game/counter/CompletionUIHandler.h"

#include "game/flow/StateManager.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/input/Input.h"

namespace sushi {

void CompletionUIHandler::Start() {
    UIHandlerBase::Start();
    rt::Ref<CompletionUIHandler> self(this);
    _endRoutine = Invoke(
        [self] {
            if (auto* h = self.get()) h->EndKitchen();
        },
        kEndAfterSeconds);
    _voiceRoutine = Invoke(
        [self] {
            if (auto* h = self.get()) h->PlayVoice();
        },
        kVoiceAfterSeconds);
}

void CompletionUIHandler::Update() {
    UIHandlerBase::Update();
    if (rt::Input::GetMouseButtonUp(0)) EndKitchen();
}

void CompletionUIHandler::EndKitchen() {
    // The tap and the timer both lead here; the counter is asked for once.
    if (_ended) return;
    _ended = true;
    StopRoutine(_endRoutine);
    if (!_voicePlayed) {
        StopRoutine(_voiceRoutine);
        PlayVoice();
    }
    StateManager::Instance()->Request(StateManager::SceneManagementAPI::GoToNextScene, this);
}

void CompletionUIHandler::PlayVoice() {
    if (_voicePlayed) return;
    _voicePlayed = true;
    DestroyOnAudioPlayEnd* voice = destroyOnAudioPlayEnd.get();
    if (!voice) return;
    // It plays on past the scene's end and goes when it is done.
    voice->transform()->SetParent(nullptr, true);
    rt::DontDestroyOnLoad(voice->gameObject());
    voice->StartPlaying();
}

RT_REGISTER_COMPONENT(CompletionUIHandler);

}  // namespace sushi
