#pragma once
#include <cstdint>
#include <string>

#include "runtime/core/Engine.h"

namespace sushi {

// The headless player: with --autoplay it presses what the screen offers, through the input
// layer as a person would (a tap on an interactable button every couple of seconds).
class Autoplay : public rt::EngineService {
public:
    static constexpr float kSecondsBetweenTaps = 2.0f;

    void Step();
    int taps() const { return _taps; }
    const std::string& lastTapped() const { return _lastTapped; }

private:
    void Press(rt::Vec2 point, const std::string& what);

    double _nextTap = 1.0;
    int64_t _releaseFrame = -1;
    rt::Vec2 _pressed{0, 0};
    int _taps = 0;
    std::string _lastTapped;
};

}  // namespace sushi
