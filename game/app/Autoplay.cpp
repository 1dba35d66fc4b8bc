#include "game/app/Autoplay.h"

#include "game/app/AutoplayTarget.h"

#include <vector>

#include "runtime/core/Application.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

void Autoplay::Step() {
    if (_releaseFrame >= 0 && rt::Time::frameCount() >= _releaseFrame) {
        rt::Input::FeedPointerUp(0, _pressed);
        _releaseFrame = -1;
    }
    if (_releaseFrame >= 0 || rt::Time::timeAsDouble() < _nextTap) return;
    _nextTap = rt::Time::timeAsDouble() + kSecondsBetweenTaps;

    // A scene that knows what to press says so first.
    for (rt::Behaviour* b : rt::FindObjectsOfType<rt::Behaviour>()) {
        auto* target = dynamic_cast<AutoplayTarget*>(b);
        if (!target) continue;
        auto tap = target->NextAutoplayTap();
        if (!tap) continue;
        if (tap->hold) return;
        Press(tap->point, b->gameObject()->name());
        return;
    }

    std::vector<rt::Button*> buttons;
    for (rt::Button* b : rt::FindObjectsOfType<rt::Button>())
        if (b->isActiveAndEnabled() && b->interactable() && b->GetComponent<rt::RectTransform>()) buttons.push_back(b);
    if (buttons.empty()) return;
    rt::Button* pick = buttons[static_cast<size_t>(rt::Random::Range(0, static_cast<int>(buttons.size())))];
    Press(pick->GetComponent<rt::RectTransform>()->ScreenRect().center(), pick->gameObject()->name());
}

void Autoplay::Press(rt::Vec2 point, const std::string& what) {
    _pressed = point;
    rt::Input::FeedPointerDown(0, _pressed);
    _releaseFrame = rt::Time::frameCount() + 2;  // held for a couple of frames, like a finger
    ++_taps;
    _lastTapped = what;
    // The headless run's own record of what it played.
    fmt::print("autoplay: frame {}: tapped {} at ({:.0f}, {:.0f})\n", rt::Time::frameCount(), _lastTapped, _pressed.x,
               _pressed.y);
}

namespace {
void Install(rt::Engine& engine) {
    if (!rt::CommandLine::Has("autoplay")) return;
    auto& bot = engine.Service<Autoplay>();
    // Before the input phase reads what was fed, so a tap lands in the next frame's input.
    engine.AddHook(rt::Phase::EndOfFrame, [&bot] { bot.Step(); });
}
RT_ENGINE_MODULE("Autoplay", Install);
}  // namespace

}  // namespace sushi
