#pragma once
#include <string>
#include <vector>

#include "runtime/core/Math.h"

namespace rt {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};  // pixels, origin bottom-left, as the UI and cameras expect
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

// Keys the game reads; Escape is the device back key.
enum class KeyCode { None, Escape, Space, Return, Left, Right, Up, Down, A, D, S, W, F12 };

// What the player does this frame. The window driver or an input script feeds raw events
// (between frames); the engine's Input phase turns them into this frame's state.
class Input {
public:
    // Mouse buttons: 0 primary, 1 secondary. A primary press also reads as touch 0.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();

    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetKeyDown(KeyCode k);
    static bool GetKey(KeyCode k);
    static bool GetKeyUp(KeyCode k);

    // The distance a pointer must travel before a press becomes a drag (pixels, from dpi).
    static float dragThreshold();
    static void set_dragThreshold(float px);

    // Feeding (window driver, input scripts, tests). Positions in pixels, origin bottom-left.
    static void FeedPointerDown(int pointerId, Vec2 position);
    static void FeedPointerMove(int pointerId, Vec2 position);
    static void FeedPointerUp(int pointerId, Vec2 position);
    static void FeedKey(KeyCode k, bool down);

    // Applies what was fed since the last frame (the engine calls it in the Input phase).
    static void BeginFrame();
    static void Reset();
};

}  // namespace rt
