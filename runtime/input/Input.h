#pragma once
#include <functional>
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

class InputScript;

// One event as fed, before a frame applies it: what a recording keeps and a replay feeds back.
struct InputEvent {
    enum Kind { Down, Move, Up, Cancel, KeyDown, KeyUp } kind = Down;
    int id = 0;
    Vec2 pos{0, 0};
    KeyCode key = KeyCode::None;
    bool operator==(const InputEvent&) const = default;
};

// What the player does this frame. The window driver or an input script feeds raw events
// (between frames); the engine's Input phase turns them into this frame's state.
//
// Pointers: a touch or the primary mouse button is a pointer with an id >= 0 (finger ids; the
// mouse's primary button is pointer 0). Pointer 0 also reads as mouse button 0, as on phones.
// The secondary mouse button is fed on its own and never reads as a touch.
class Input {
public:
    static constexpr int kSecondaryPointerId = -2;

    // Mouse buttons: 0 primary (pointer 0), 1 secondary.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Where the last pointer event happened.
    static Vec2 mousePosition();

    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Per pointer id, this frame (ids as above; kSecondaryPointerId for the secondary button).
    static bool PointerWentDown(int pointerId);
    static bool PointerWentUp(int pointerId);
    static bool IsPointerHeld(int pointerId);

    static bool GetKeyDown(KeyCode k);
    static bool GetKey(KeyCode k);
    static bool GetKeyUp(KeyCode k);

    // The distance a pointer must travel before a press becomes a drag (pixels). 10 by default,
    // whatever the screen; DragThresholdForDpi gives the same physical distance on another dpi.
    static float dragThreshold();
    static void set_dragThreshold(float px);
    static constexpr float kDefaultDragThreshold = 10;
    // About 1.6 mm: 10 pixels at 160 dpi, never below 1 pixel. Unknown dpi (<= 0): the default.
    static float DragThresholdForDpi(float dpi);

    // Feeding (window driver, input scripts, tests). Positions in pixels, origin bottom-left.
    static void FeedPointerDown(int pointerId, Vec2 position);
    static void FeedPointerMove(int pointerId, Vec2 position);
    static void FeedPointerUp(int pointerId, Vec2 position);
    // A touch the system took away (a call, a gesture): ends without a release.
    static void FeedPointerCancel(int pointerId);
    // Mouse: button 0 is pointer 0; button 1 is the secondary button.
    static void FeedMouseButton(int button, bool down, Vec2 position);
    static void FeedKey(KeyCode k, bool down);

    // Plays a script from the next frame on, replacing one that is playing.
    static void Play(const InputScript& script);
    static bool IsScriptPlaying();
    static void StopScript();

    // Sees what reached this frame, after the script's part, before it is applied; it may replace
    // it (a replay feeds its own record and drops what a bot or a window fed). Empty: none.
    using FrameFeedHook = std::function<void(std::vector<InputEvent>& fed)>;
    static void SetFrameFeedHook(FrameFeedHook hook);

    // Applies what was fed since the last frame (the engine calls it in the Input phase).
    static void BeginFrame();
    static void Reset();
};

}  // namespace rt
