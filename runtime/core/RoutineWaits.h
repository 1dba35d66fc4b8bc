#pragma once
#include <cstdint>
#include <vector>

#include "runtime/core/Routine.h"

namespace rt {

struct RoutineRecord;

// Where waiting routines are filed, so a pass touches only those that may go on.
// An entry is never taken out early: once its routine has waited again (seq moved on),
// it is stale and dropped when met.
struct RoutineWaitEntry {
    double key = 0;  // wake time or frame; unused in the plain lists
    uint64_t id = 0;
    uint32_t seq = 0;
};

struct RoutineWaits {
    // Min-heaps on (key, id).
    std::vector<RoutineWaitEntry> seconds, realSeconds, frames;
    // Every pass of their kind takes all of them.
    std::vector<RoutineWaitEntry> until, endOfFrame, fixedStep;

    // The pass under way: its candidates as a min-heap on id, and the last id it handled.
    // Routines go on in the order they were started, as a scan of all of them would.
    struct Candidate {
        uint64_t id;
        uint32_t seq;
        RoutineRecord* r;
    };
    std::vector<Candidate> pass;
    bool inPass = false;
    WaitKind passKind = WaitKind::None;
    uint64_t cursor = 0;

    size_t Filed() const {
        return seconds.size() + realSeconds.size() + frames.size() + until.size() + endOfFrame.size() +
               fixedStep.size();
    }
    void Clear() {
        seconds.clear();
        realSeconds.clear();
        frames.clear();
        until.clear();
        endOfFrame.clear();
        fixedStep.clear();
        pass.clear();
        inPass = false;
    }
};

}  // namespace rt
