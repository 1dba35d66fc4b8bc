#include "game/flow/TransitionEventHander.h"

#include "game/flow/StateManager.h"
#include "runtime/input/Input.h"

namespace sushi {

void TransitionEventHander::OnEnable() {
    if (auto* d = director.get()) {
        _listenedTo = d;
        _stoppedListener = d->stopped.Add([this](rt::Timeline* stopped) {
            if (stopped == director.get()) Finish();
        });
    }
}

void TransitionEventHander::OnDisable() {
    if (auto* d = _listenedTo.get()) d->stopped.Remove(_stoppedListener);
    _listenedTo.reset();
    _stoppedListener = 0;
}

void TransitionEventHander::Start() {
    if (auto* d = director.get()) d->Play();
}

void TransitionEventHander::Update() {
    auto* d = director.get();
    if (!d || !d->playing() || d->time() <= SKIPPABLE_AFTER_SECONDS) return;
    if (rt::Input::GetMouseButtonDown(0)) _touchStarted = true;
    if (_touchStarted && rt::Input::GetMouseButtonUp(0)) Finish();
}

void TransitionEventHander::Finish() {
    StateManager::Instance()->Request(StateManager::SceneManagementAPI::PopScene, this);
}

RT_REGISTER_COMPONENT(TransitionEventHander);

}  // namespace sushi
