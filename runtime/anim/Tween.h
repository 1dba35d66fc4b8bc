#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/anim/Ease.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

namespace rt {

class Tween;

// A started tween. Its setters change the live tween and chain; they do nothing once the tween
// has finished or been cancelled.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tween* owner, uint64_t id) : _owner(owner), _id(id) {}

    uint64_t id() const { return _id; }

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // Takes the duration from the distance to travel when the tween starts (units, degrees or
    // value per second) instead of the duration given.
    TweenHandle& SetSpeed(float perSecond);
    TweenHandle& SetUnscaledTime(bool unscaled = true);
    TweenHandle& OnUpdate(std::function<void(float)> fn);
    TweenHandle& OnUpdateVec2(std::function<void(Vec2)> fn);  // glm converts between sizes: no overloads
    TweenHandle& OnUpdateVec3(std::function<void(Vec3)> fn);
    TweenHandle& OnUpdate(std::function<void(Color)> fn);
    TweenHandle& OnComplete(std::function<void()> fn);

private:
    Tween* _owner = nullptr;
    uint64_t _id = 0;
};

// The tweens of one engine, stepped once a frame after the routines. A tween on an object stops
// silently when that object is destroyed: no update or completion callback runs for it again.
// Callbacks may start and cancel tweens; tweens started inside a callback step from the next frame.
class Tween : public EngineService {
public:
    enum class Kind { Position, LocalPosition, MoveBy, Rotation, LocalRotation, Scale, Value };

    // The current engine's tweens.
    static Tween& Get();

    // World or local position to `to`; `MoveBy` adds `delta` in world space and sums with other
    // tweens moving the same object.
    static TweenHandle Move(GameObject* go, const Vec3& to, float seconds);
    static TweenHandle MoveLocal(GameObject* go, const Vec3& to, float seconds);
    static TweenHandle MoveBy(GameObject* go, const Vec3& delta, float seconds);
    // Euler angles in degrees, interpolated as a vector from the current (0..360) angles, so a
    // target of (0, 0, 720) spins twice.
    static TweenHandle Rotate(GameObject* go, const Vec3& toEuler, float seconds);
    static TweenHandle RotateLocal(GameObject* go, const Vec3& toEuler, float seconds);
    static TweenHandle Scale(GameObject* go, const Vec3& to, float seconds);
    // Values reach the caller through OnUpdate. `go` may be null; with an object the tween
    // belongs to it (Cancel(go), IsTweening(go), destroyed object).
    static TweenHandle Value(GameObject* go, float from, float to, float seconds);
    static TweenHandle Value(GameObject* go, const Vec2& from, const Vec2& to, float seconds);
    static TweenHandle Value(GameObject* go, const Vec3& from, const Vec3& to, float seconds);
    static TweenHandle Value(GameObject* go, const Color& from, const Color& to, float seconds);

    // Cancelled tweens call nothing back.
    static void Cancel(uint64_t id);
    static void Cancel(GameObject* go);
    static bool IsTweening(GameObject* go);
    static bool IsTweening(uint64_t id);

    size_t Count() const;
    void Step();

private:
    friend class TweenHandle;
    struct Record {
        uint64_t id = 0;
        Kind kind = Kind::Value;
        Ref<GameObject> target;
        bool hasTarget = false;
        bool dead = false;
        bool started = false;
        bool unscaled = false;
        Ease ease = Ease::Linear;
        float delay = 0, duration = 0, speed = 0;
        double elapsed = 0;  // float sums drift a frame late over a few seconds
        int valueDims = 1;  // 1 float, 2 Vec2, 3 Vec3, 4 Color
        Vec4 from{0}, to{0}, last{0};
        std::function<void(float)> onFloat;
        std::function<void(Vec2)> onVec2;
        std::function<void(Vec3)> onVec3;
        std::function<void(Color)> onColor;
        std::function<void()> onComplete;
    };

    TweenHandle Start(Kind kind, GameObject* go, const Vec4& to, float seconds, int dims);
    Record* Find(uint64_t id);
    void Begin(Record& r);
    void Apply(Record& r, const Vec4& v);

    std::vector<std::unique_ptr<Record>> _records;
    std::unordered_map<uint64_t, Record*> _byId;
    uint64_t _nextId = 1;
    bool _hasDead = false;
};

}  // namespace rt
