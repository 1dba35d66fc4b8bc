#include "app/Autoplay.h"

#include <vector>

#include "runtime/core/Application.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

namespace {

std::vector<std::pair<rt::Behaviour*, AutoplayTarget*>> Targets() {
    std::vector<std::pair<rt::Behaviour*, AutoplayTarget*>> out;
    for (rt::Behaviour* b : rt::FindObjectsOfType<rt::Behaviour>())
        if (auto* target = dynamic_cast<AutoplayTarget*>(b)) out.emplace_back(b, target);
    return out;
}

}  // namespace

AutoplayTarget::Context Autoplay::GatherContext() {
    AutoplayTarget::Context context;
    for (auto [b, target] : Targets()) target->FillAutoplayContext(context);
    return context;
}

std::optional<AutoplayTarget::Tap> Autoplay::AskTargets(const AutoplayTarget::Context& context, std::string* who) {
    for (auto [b, target] : Targets()) {
        auto tap = target->NextAutoplayTap(context);
        if (!tap) continue;
        if (who) *who = tap->what.empty() ? b->gameObject()->name() : tap->what;
        return tap;
    }
    return std::nullopt;
}

void Autoplay::Step() {
    if (_fingerDown) {
        Continue();
        return;
    }
    if (rt::Time::timeAsDouble() < _nextTap) return;
    _nextTap = rt::Time::timeAsDouble() + _secondsBetweenTaps;

    // A scene that knows what to do says so first.
    std::string who;
    if (auto tap = AskTargets(GatherContext(), &who)) {
        if (!tap->hold) Begin(*tap, who);
        return;
    }

    // Otherwise a button that a finger could press there now (not one under another scene's
    // interface or on a hidden canvas).
    auto& events = rt::EventSystem::current();
    std::vector<rt::Button*> buttons;
    for (rt::Button* b : rt::FindObjectsOfType<rt::Button>()) {
        auto* rect = b->GetComponent<rt::RectTransform>();
        if (!rect || !b->isActiveAndEnabled() || !b->interactable()) continue;
        if (!events.IsPointerOverObject(rect->ScreenRect().center(), b->gameObject(), true)) continue;
        buttons.push_back(b);
    }
    if (buttons.empty()) return;
    rt::Button* pick = buttons[static_cast<size_t>(rt::Random::Stream("autoplay").Range(0, static_cast<int>(buttons.size())))];
    Begin(AutoplayTarget::At(pick->GetComponent<rt::RectTransform>()->ScreenRect().center()), pick->gameObject()->name());
}

void Autoplay::Begin(const AutoplayTarget::Tap& tap, const std::string& who) {
    _finger = tap.point;
    _path = tap.path;
    _pathIndex = 0;
    _tapFramesLeft = kTapHoldFrames;  // held for a couple of frames, like a finger
    _fingerDown = true;
    rt::Input::FeedPointerDown(0, _finger);
    ++_taps;
    _lastTapped = who;
    // The headless run's own record of what it played.
    if (_path.empty())
        fmt::print("autoplay: frame {}: tapped {} at ({:.0f}, {:.0f})\n", rt::Time::frameCount(), who, _finger.x,
                   _finger.y);
    else
        fmt::print("autoplay: frame {}: stroked {} from ({:.0f}, {:.0f}) to ({:.0f}, {:.0f})\n", rt::Time::frameCount(),
                   who, _finger.x, _finger.y, _path.back().x, _path.back().y);
}

void Autoplay::Continue() {
    if (_pathIndex < _path.size()) {
        _finger = _path[_pathIndex++];
        rt::Input::FeedPointerMove(0, _finger);
        return;
    }
    if (_path.empty() && --_tapFramesLeft > 0) return;
    rt::Input::FeedPointerUp(0, _finger);
    _fingerDown = false;
    _path.clear();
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
