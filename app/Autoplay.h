#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/AutoplayTarget.h"
#include "runtime/core/Engine.h"

namespace sushi {

// The headless player: with --autoplay it plays what the screen offers, through the input
// layer as a person would: every couple of seconds a tap or a stroke of the finger that a
// scene asks for (AutoplayTarget), else a tap on an interactable button.
class Autoplay : public rt::EngineService {
public:
    static constexpr float kSecondsBetweenTaps = 2.0f;
    static constexpr int kTapHoldFrames = 2;

    // Called at the end of every frame: what it feeds lands in the next frame's input.
    void Step();
    int taps() const { return _taps; }
    const std::string& lastTapped() const { return _lastTapped; }
    bool IsFingerDown() const { return _fingerDown; }
    // The pause between the starts of two gestures (tests play faster than a person).
    void set_secondsBetweenTaps(double seconds) { _secondsBetweenTaps = seconds; }

    // What every scene in play tells the player now.
    static AutoplayTarget::Context GatherContext();
    // The first opinion of a scene's target: a gesture, a wait (hold), or none at all.
    static std::optional<AutoplayTarget::Tap> AskTargets(const AutoplayTarget::Context& context, std::string* who);

private:
    void Begin(const AutoplayTarget::Tap& tap, const std::string& who);
    void Continue();

    double _nextTap = 1.0;
    double _secondsBetweenTaps = kSecondsBetweenTaps;
    bool _fingerDown = false;
    int _tapFramesLeft = 0;              // a plain tap: frames until it lifts
    std::vector<rt::Vec2> _path;         // a stroke: the points still to pass
    size_t _pathIndex = 0;
    rt::Vec2 _finger{0, 0};
    int _taps = 0;
    std::string _lastTapped;
};

}  // namespace sushi
