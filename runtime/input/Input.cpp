#include "runtime/input/Input.h"

#include <algorithm>
#include <map>
#include <set>

#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"

namespace rt {
namespace {

struct Event {
    enum Kind { Down, Move, Up, KeyDown, KeyUp } kind;
    int id;
    Vec2 pos;
    KeyCode key;
};

struct State {
    std::vector<Event> queue;
    std::map<int, Vec2> pointers;  // held pointers and where they are
    std::vector<Touch> touches;
    std::set<int> down, up;
    std::set<KeyCode> keys, keysDown, keysUp;
    Vec2 mouse{0, 0};
    float dragThreshold = 10;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

bool Input::GetMouseButtonDown(int b) { return S().down.count(b) > 0; }
bool Input::GetMouseButton(int b) { return S().pointers.count(b) > 0; }
bool Input::GetMouseButtonUp(int b) { return S().up.count(b) > 0; }
Vec2 Input::mousePosition() { return S().mouse; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) {
    auto& t = S().touches;
    return (i >= 0 && i < static_cast<int>(t.size())) ? t[static_cast<size_t>(i)] : Touch{};
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::GetKeyDown(KeyCode k) { return S().keysDown.count(k) > 0; }
bool Input::GetKey(KeyCode k) { return S().keys.count(k) > 0; }
bool Input::GetKeyUp(KeyCode k) { return S().keysUp.count(k) > 0; }
float Input::dragThreshold() { return S().dragThreshold; }
void Input::set_dragThreshold(float px) { S().dragThreshold = px; }

void Input::FeedPointerDown(int id, Vec2 p) { S().queue.push_back({Event::Down, id, p, KeyCode::None}); }
void Input::FeedPointerMove(int id, Vec2 p) { S().queue.push_back({Event::Move, id, p, KeyCode::None}); }
void Input::FeedPointerUp(int id, Vec2 p) { S().queue.push_back({Event::Up, id, p, KeyCode::None}); }
void Input::FeedKey(KeyCode k, bool d) { S().queue.push_back({d ? Event::KeyDown : Event::KeyUp, 0, {}, k}); }

void Input::BeginFrame() {
    auto& s = S();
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
    auto queue = std::move(s.queue);
    s.queue.clear();
    for (auto& e : queue) {
        switch (e.kind) {
            case Event::Down:
                s.pointers[e.id] = e.pos;
                s.down.insert(e.id);
                next[e.id] = Touch{e.id, e.pos, {0, 0}, TouchPhase::Began};
                s.mouse = e.pos;
                break;
            case Event::Move: {
                if (s.pointers.count(e.id)) s.pointers[e.id] = e.pos;
                auto it = next.find(e.id);
                if (it != next.end()) {
                    it->second.deltaPosition += e.pos - it->second.position;
                    it->second.position = e.pos;
                    if (it->second.phase != TouchPhase::Began) it->second.phase = TouchPhase::Moved;
                }
                s.mouse = e.pos;
                break;
            }
            case Event::Up: {
                s.pointers.erase(e.id);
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
            case Event::KeyDown:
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
    for (auto& [id, t] : next) s.touches.push_back(t);
}

void Input::Reset() { S() = State{}; }

namespace {
void Install(Engine& e) {
    Input::Reset();
    e.AddHook(Phase::Input, [] { Input::BeginFrame(); }, -100);
}
RT_ENGINE_MODULE("Input", Install);
const bool kReset = Application::AddResetHook([] { Input::Reset(); });
}  // namespace

}  // namespace rt
