#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Math.h"
#include "runtime/input/Input.h"

namespace rt {

// A list of timed touches, drags and keys, played through Input's feed functions as if a
// player did them (tests, headless autoplay). Times are seconds from the start of playback.
//
// JSON form:
//   {"events": [
//     {"type": "tap",  "at": 0.5, "x": 100, "y": 200, "pointer": 0},
//     {"type": "drag", "at": 1.0, "from": [100, 200], "to": [400, 200], "duration": 0.3},
//     {"type": "key",  "at": 2.0, "key": "Escape", "hold": 0}
//   ]}
// "pointer" (default 0) and "hold" (default 0: released the next frame) are optional.
class InputScript {
public:
    struct Event {
        enum Kind { Tap, Drag, Key } kind = Tap;
        double at = 0;
        int pointer = 0;
        Vec2 from{0, 0}, to{0, 0};
        double duration = 0;  // drag: press to release; key: how long it is held
        KeyCode key = KeyCode::None;
    };

    InputScript& Tap(Vec2 position, double at, int pointer = 0);
    InputScript& Drag(Vec2 from, Vec2 to, double duration, double at, int pointer = 0);
    InputScript& Key(KeyCode key, double at, double hold = 0);

    // Null (and a log line saying why) when the text is not a valid script.
    static std::optional<InputScript> FromJson(std::string_view text);
    static std::optional<InputScript> Load(const std::string& path);

    const std::vector<Event>& events() const { return _events; }
    double duration() const;

    static bool KeyFromName(std::string_view name, KeyCode& out);
    // The name KeyFromName reads back ("Escape"); "None" for none.
    static const char* KeyName(KeyCode key);

private:
    std::vector<Event> _events;
};

}  // namespace rt
