#pragma once
#include <cstdint>
#include <functional>

#include "runtime/core/Routine.h"

namespace rt {

// The scheduler's view of one running routine.
struct RoutineRecord {
    uint64_t id = 0;
    Routine::Handle h;
    Behaviour* owner = nullptr;
    WaitKind kind = WaitKind::None;
    double until = 0;
    int64_t frame = 0;
    std::function<bool()> pred;
    RoutineRecord* parent = nullptr;  // resumes when this one ends
    RoutineRecord* child = nullptr;   // this one waits for it
    bool running = false;
    bool done = false;
    bool cancelled = false;
    int lastPass = -1;
    uint32_t waitSerial = 0;  // bumped by every new wait; the wait index names waits by it
};

}  // namespace rt
