/*
 * Turns raw pointer and key events into per-frame input state. The Feed calls only append to one
 * queue; BeginFrame lets a playing script append its own events, passes the queue to the feed
 * hook, then applies it in order to the held sets, the one-frame down and up sets and the touch
 * list. The getters read that result, so a fed event stays invisible until the next BeginFrame.
 * All of this lives in one static State that Reset replaces whole, while the hook is stored apart
 * from it.
 */
#include "runtime/input/Input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/input/InputScript.h"

namespace rt {
namespace {

using Event = InputEvent;

// One scripted event on its way: not started, running (a held press or key), done.
struct Playing {
    InputScript::Event event;
    // 0 waiting, 1 pressed, 2 released. FeedScript moves an entry at most one stage per call, so a
    // scripted press and its release land in different frames.
    int stage = 0;
};

struct State {
    std::vector<Event> queue;
    std::map<int, Vec2> pointers;  // held pointers and where they are
    std::vector<Touch> touches;
    // One-frame edges, emptied by BeginFrame. A pointer pressed and released within one frame is
    // in both sets but not in `pointers`, so a quick tap is still seen.
    std::set<int> down, up;
    std::set<KeyCode> keys, keysDown, keysUp;
    Vec2 mouse{0, 0};
    float dragThreshold = Input::kDefaultDragThreshold;

    std::vector<Playing> script;
    bool scriptStarted = false;
    double scriptStart = 0;
};

// Outlives Reset: the recorder or replayer of a whole run is set before the engine starts.
Input::FrameFeedHook& FeedHook() {
    static Input::FrameFeedHook hook;
    return hook;
}

// Built on the first call, so code running during static initialization of another source file
// still finds it constructed.
State& S() {
    static State s;
    return s;
}

// Queues what the script owes this frame. Event times count from the first call after Play and use
// unscaled time, so slowing the game does not slow the script.
void FeedScript(State& s) {
    if (s.script.empty()) return;
    double now = Time::unscaledTimeAsDouble();
    if (!s.scriptStarted) {
        s.scriptStarted = true;
        s.scriptStart = now;
    }
    // The tiny slack lets an event start on its intended frame when summed frame times fall a
    // rounding error short of `at`.
    double t = now - s.scriptStart + 1e-9;
    bool running = false;
    for (auto& p : s.script) {
        const auto& e = p.event;
        if (p.stage == 2) continue;
        running = true;
        if (p.stage == 0 && t < e.at) continue;
        switch (e.kind) {
            case InputScript::Event::Tap:
                if (p.stage == 0) {
                    Input::FeedPointerDown(e.pointer, e.from);
                    p.stage = 1;
                } else {
                    Input::FeedPointerUp(e.pointer, e.from);
                    p.stage = 2;
                }
                break;
            case InputScript::Event::Drag: {
                if (p.stage == 0) {
                    Input::FeedPointerDown(e.pointer, e.from);
                    p.stage = 1;
                    break;
                }
                // With at = 1, duration = 0.5 and t = 1.25, f is 0.5 and the pointer is halfway. A
                // zero duration skips the division and ends the drag on the call after the press.
                double f = e.duration > 0 ? std::min(1.0, (t - e.at) / e.duration) : 1.0;
                Vec2 at = e.from + (e.to - e.from) * static_cast<float>(f);
                Input::FeedPointerMove(e.pointer, at);
                if (f >= 1.0) {
                    Input::FeedPointerUp(e.pointer, e.to);
                    p.stage = 2;
                }
                break;
            }
            case InputScript::Event::Key:
                if (p.stage == 0) {
                    Input::FeedKey(e.key, true);
                    p.stage = 1;
                } else if (t >= e.at + e.duration) {
                    Input::FeedKey(e.key, false);
                    p.stage = 2;
                }
                break;
        }
    }
    // Finished entries stay until a pass finds nothing left to run, so IsScriptPlaying is still
    // true in the frame that applies the last release.
    if (!running) {
        s.script.clear();
        s.scriptStarted = false;
    }
}

}  // namespace

bool Input::GetMouseButtonDown(int b) {
    return b == 0 ? S().down.count(0) > 0 : b == 1 && S().down.count(kSecondaryPointerId) > 0;
}
bool Input::GetMouseButton(int b) {
    return b == 0 ? S().pointers.count(0) > 0 : b == 1 && S().pointers.count(kSecondaryPointerId) > 0;
}
bool Input::GetMouseButtonUp(int b) {
    return b == 0 ? S().up.count(0) > 0 : b == 1 && S().up.count(kSecondaryPointerId) > 0;
}
Vec2 Input::mousePosition() { return S().mouse; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// `i` is a position in the list, not a finger id; out of range gives a default Touch, whose phase
// is Began, so check touchCount first.
Touch Input::GetTouch(int i) {
    auto& t = S().touches;
    return (i >= 0 && i < static_cast<int>(t.size())) ? t[static_cast<size_t>(i)] : Touch{};
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::PointerWentDown(int id) { return S().down.count(id) > 0; }
bool Input::PointerWentUp(int id) { return S().up.count(id) > 0; }
bool Input::IsPointerHeld(int id) { return S().pointers.count(id) > 0; }
bool Input::GetKeyDown(KeyCode k) { return S().keysDown.count(k) > 0; }
bool Input::GetKey(KeyCode k) { return S().keys.count(k) > 0; }
bool Input::GetKeyUp(KeyCode k) { return S().keysUp.count(k) > 0; }
float Input::dragThreshold() { return S().dragThreshold; }
void Input::set_dragThreshold(float px) {
    // NaN compares false with 0, so the finite check is what keeps it out. Zero is accepted.
    if (!std::isfinite(px) || px < 0) {
        Log::Warning("Input: drag threshold {} refused, keeping {}", px, S().dragThreshold);
        return;
    }
    S().dragThreshold = px;
}
float Input::DragThresholdForDpi(float dpi) {
    if (!std::isfinite(dpi) || dpi <= 0) return kDefaultDragThreshold;
    // 320 dpi gives 10 * 320 / 160 = 20 pixels; 4 dpi gives 0.25, which rounds to 0 and is raised
    // to 1.
    return std::max(1.0f, std::round(kDefaultDragThreshold * dpi / 160.0f));
}

void Input::FeedPointerDown(int id, Vec2 p) { S().queue.push_back({Event::Down, id, p, KeyCode::None}); }
void Input::FeedPointerMove(int id, Vec2 p) { S().queue.push_back({Event::Move, id, p, KeyCode::None}); }
void Input::FeedPointerUp(int id, Vec2 p) { S().queue.push_back({Event::Up, id, p, KeyCode::None}); }
void Input::FeedPointerCancel(int id) { S().queue.push_back({Event::Cancel, id, {}, KeyCode::None}); }
void Input::FeedMouseButton(int button, bool down, Vec2 p) {
    int id = button == 0 ? 0 : button == 1 ? kSecondaryPointerId : -1000;
    if (id == -1000) return;  // other buttons are not read by the game
    S().queue.push_back({down ? Event::Down : Event::Up, id, p, KeyCode::None});
}
void Input::FeedKey(KeyCode k, bool d) { S().queue.push_back({d ? Event::KeyDown : Event::KeyUp, 0, {}, k}); }

void Input::Play(const InputScript& script) {
    auto& s = S();
    s.script.clear();
    // Events are copied, so the caller's script need not outlive this call.
    for (const auto& e : script.events()) s.script.push_back({e, 0});
    s.scriptStarted = false;
}
bool Input::IsScriptPlaying() { return !S().script.empty(); }
void Input::StopScript() {
    auto& s = S();
    // Let go of whatever the script still holds so nothing stays pressed.
    for (auto& p : s.script)
        if (p.stage == 1) {
            // These releases are only queued; the next BeginFrame applies them. A pointer is let
            // go where it was last held, so stopping a drag midway adds no jump.
            if (p.event.kind == InputScript::Event::Key)
                FeedKey(p.event.key, false);
            else
                FeedPointerUp(p.event.pointer, s.pointers.count(p.event.pointer) ? s.pointers[p.event.pointer] : p.event.from);
        }
    s.script.clear();
    s.scriptStarted = false;
}

void Input::BeginFrame() {
    auto& s = S();
    FeedScript(s);
    s.down.clear();
    s.up.clear();
    s.keysDown.clear();
    s.keysUp.clear();
    // Touches that ended last frame go; the rest start this frame as stationary.
    std::map<int, Touch> next;
    for (auto& t : s.touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
            Touch u = t;
            u.phase = TouchPhase::Stationary;
            u.deltaPosition = {0, 0};
            next[t.fingerId] = u;
        }
    // Taken out before the hook runs, so anything the hook feeds through the Feed calls waits for
    // the next frame instead of changing the list being applied.
    auto queue = std::move(s.queue);
    s.queue.clear();
    if (auto& hook = FeedHook()) hook(queue);
    for (auto& e : queue) {
        const bool isTouch = e.id >= 0;
        switch (e.kind) {
            case Event::Down:
                s.pointers[e.id] = e.pos;
                s.down.insert(e.id);
                if (isTouch) next[e.id] = Touch{e.id, e.pos, {0, 0}, TouchPhase::Began};
                s.mouse = e.pos;
                break;
            case Event::Move: {
                if (s.pointers.count(e.id)) s.pointers[e.id] = e.pos;
                auto it = next.find(e.id);
                if (it != next.end() && it->second.phase != TouchPhase::Ended) {
                    // Several moves in a frame add up: from 100 to 104 and then 109 gives 4 + 5 =
                    // 9.
                    it->second.deltaPosition += e.pos - it->second.position;
                    it->second.position = e.pos;
                    // A touch that begins and moves in the same frame stays Began, so readers do
                    // not miss its start.
                    if (it->second.phase != TouchPhase::Began) it->second.phase = TouchPhase::Moved;
                }
                // Updated even when no pointer is held, so a hovering mouse is followed.
                s.mouse = e.pos;
                break;
            }
            case Event::Up: {
                if (!s.pointers.erase(e.id)) break;  // a release without a press: nothing to end
                s.up.insert(e.id);
                auto it = next.find(e.id);
                if (it != next.end()) {
                    it->second.deltaPosition += e.pos - it->second.position;
                    it->second.position = e.pos;
                    it->second.phase = TouchPhase::Ended;
                }
                s.mouse = e.pos;
                break;
            }
            case Event::Cancel: {
                if (!s.pointers.erase(e.id)) break;
                // A cancel enters `up` just as a release does; for touches the Canceled phase
                // tells them apart. It carries no position, so `mouse` stays put.
                s.up.insert(e.id);
                auto it = next.find(e.id);
                if (it != next.end()) it->second.phase = TouchPhase::Canceled;
                break;
            }
            case Event::KeyDown:
                // Repeated key-down events for a held key add no new press.
                if (!s.keys.count(e.key)) s.keysDown.insert(e.key);
                s.keys.insert(e.key);
                break;
            case Event::KeyUp:
                if (s.keys.count(e.key)) s.keysUp.insert(e.key);
                s.keys.erase(e.key);
                break;
        }
    }
    s.touches.clear();
    // The map is ordered by id, so touches are listed by ascending finger id, not by order of
    // press.
    for (auto& [id, t] : next) s.touches.push_back(t);
}

// Also drops queued events and a playing script, and puts the drag threshold back to its default.
void Input::Reset() { S() = State{}; }
void Input::SetFrameFeedHook(FrameFeedHook hook) { FeedHook() = std::move(hook); }

namespace {
void Install(Engine& e) {
    Input::Reset();
    e.AddHook(Phase::Input, [] { Input::BeginFrame(); }, -100);
}
RT_ENGINE_MODULE("Input", Install);
const bool kReset = Application::AddResetHook([] { Input::Reset(); });
}  // namespace

}  // namespace rt
