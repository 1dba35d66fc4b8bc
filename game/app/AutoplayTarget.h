#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Math.h"

namespace sushi {

// A component that knows what the headless player should do in its scene: a tap, or a stroke
// of the finger (a swipe across something, a drag from one place to another). The bot asks
// before it picks a button at random.
class AutoplayTarget {
public:
    // What the player has in mind when it is asked.
    struct Context {
        int order = 0;  // the topping the waiting customer asked for; 0 when nobody waits
    };
    struct Tap {
        bool hold = false;     // nothing should be pressed now (the scene is busy)
        rt::Vec2 point{0, 0};  // where the finger goes down; screen pixels, origin bottom-left
        // A stroke: after the press the finger passes through these points, one a frame, and
        // lifts at the last one (repeat a point to linger there). Empty: a plain tap, lifted
        // where it pressed a couple of frames later.
        std::vector<rt::Vec2> path;
        std::string what;  // for the bot's log; the target's object name when empty
    };
    virtual ~AutoplayTarget() = default;
    // None: no opinion (the bot goes on as usual).
    virtual std::optional<Tap> NextAutoplayTap(const Context& context) = 0;
    // What this scene can tell the player before it is asked (the counter: the order).
    virtual void FillAutoplayContext(Context& context) const { (void)context; }

    // A finger stroke from `from` to `to` over `frames` frames (at least one), after resting
    // `restFrames` at the start.
    static Tap Stroke(rt::Vec2 from, rt::Vec2 to, int frames, int restFrames = 0, std::string what = {}) {
        Tap t;
        t.point = from;
        t.what = std::move(what);
        for (int i = 0; i < restFrames; ++i) t.path.push_back(from);
        const int n = frames < 1 ? 1 : frames;
        for (int i = 1; i <= n; ++i) t.path.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
        return t;
    }
    // Nothing to press now: the bot waits.
    static Tap Wait() { return Tap{true, {0, 0}, {}, {}}; }
    static Tap At(rt::Vec2 point, std::string what = {}) { return Tap{false, point, {}, std::move(what)}; }
};

}  // namespace sushi
