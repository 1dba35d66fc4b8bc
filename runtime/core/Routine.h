#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace rt {

class Behaviour;
struct RoutineRecord;

// A timed routine: a C++20 coroutine owned by a behaviour.
//   rt::Routine Blink() { while (true) { Toggle(); co_await rt::Seconds(0.5f); } }
// Started with Behaviour::StartRoutine; runs at once until its first wait.
class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    Handle release() { return std::exchange(_h, {}); }
    bool valid() const { return static_cast<bool>(_h); }

    // co_await Child(): runs the child routine to its end, then goes on.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(std::coroutine_handle<promise_type> parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

private:
    Handle _h;
};

// Identifies a running routine; stale handles are harmless.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { None, Frames, Seconds, RealSeconds, Until, EndOfFrame, FixedStep, Child };

namespace detail {
void SetWait(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double value,
             std::function<bool()> pred = {});
}

// Waits `n` frames; 0 goes on in the same frame.
struct Frames {
    int n;
    explicit Frames(int frames) : n(frames) {}
    bool await_ready() const noexcept { return n <= 0; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SetWait(h, WaitKind::Frames, n);
    }
    void await_resume() const noexcept {}
};

struct NextFrame : Frames {
    NextFrame() : Frames(1) {}
};

// Waits this many seconds of scaled game time (resumes on the first frame at or past it).
struct Seconds {
    float s;
    explicit Seconds(float seconds) : s(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SetWait(h, WaitKind::Seconds, s);
    }
    void await_resume() const noexcept {}
};

// Waits seconds of unscaled time.
struct RealSeconds {
    float s;
    explicit RealSeconds(float seconds) : s(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SetWait(h, WaitKind::RealSeconds, s);
    }
    void await_resume() const noexcept {}
};

// GCC 12 destroys the temporaries of a co_await expression twice (its own copy and the
// original), so a condition built in the co_await line that owns something (a shared_ptr, a
// std::function) is released twice. The awaiter below is trivially destructible, and a
// condition passed as a temporary must be too: name an owning condition before the co_await.
//   auto ready = [op] { return op->IsDone(); };  co_await rt::Until(ready);
template <typename F>
struct UntilAwaiter {
    F pred;  // the condition itself, or a pointer to a named one
    bool await_ready() { return Call(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        detail::SetWait(h, WaitKind::Until, 0, [p = pred]() mutable { return CallOn(p); });
    }
    void await_resume() const noexcept {}

private:
    bool Call() { return CallOn(pred); }
    template <typename G>
    static bool CallOn(G& g) {
        if constexpr (std::is_pointer_v<G>) return (*g)();
        else return g();
    }
};

// Waits until the condition holds, checked once a frame after Update.
template <typename F>
auto Until(F&& pred) {
    using Plain = std::remove_cvref_t<F>;
    if constexpr (std::is_lvalue_reference_v<F>) {
        return UntilAwaiter<Plain*>{&pred};
    } else {
        static_assert(std::is_trivially_destructible_v<Plain>,
                      "a wait condition that owns something is freed twice by GCC 12 when built "
                      "in the co_await line: name it first, then co_await rt::Until(name)");
        return UntilAwaiter<Plain>{std::move(pred)};
    }
}

// Waits while the condition holds.
template <typename F>
auto While(F&& pred) {
    if constexpr (std::is_lvalue_reference_v<F>) {
        auto* p = &pred;
        return Until([p] { return !(*p)(); });
    } else {
        return Until([p = std::move(pred)] { return !p(); });
    }
}

// Waits until this frame has rendered.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SetWait(h, WaitKind::EndOfFrame, 0);
    }
    void await_resume() const noexcept {}
};

// Waits for the next physics step (after its FixedUpdate and simulation).
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SetWait(h, WaitKind::FixedStep, 0);
    }
    void await_resume() const noexcept {}
};

}  // namespace rt
