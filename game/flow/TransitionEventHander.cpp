#include "game/flow/TransitionEventHander.h"

#include "game/flow/StateManager.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Canvas.h"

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

std::optional<AutoplayTarget::Tap> TransitionEventHander::NextAutoplayTap(const Context&) {
    const auto own = SceneStateLogicBase::SceneTypeOf(this);
    if (own == AppConst::SceneType::Invalid || own != StateManager::Instance()->GetCurrentScene()) return std::nullopt;
    const auto* d = director.get();
    if (!d || !d->playing() || d->time() <= SKIPPABLE_AFTER_SECONDS) return Wait();
    const rt::Vec2 screen = rt::Canvas::screenSize();
    return At(screen * 0.5f, "cut-scene");
}

void TransitionEventHander::Finish() {
    StateManager::Instance()->Request(StateManager::SceneManagementAPI::PopScene, this);
}

RT_REGISTER_COMPONENT(TransitionEventHander);

}  // namespace sushi
