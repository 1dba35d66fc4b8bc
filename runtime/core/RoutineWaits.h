#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace rt {

// Which routines wait for what, so a frame visits only the ones that may go on: timed waits
// sit in heaps ordered by wake time, the others in a list per pass. An entry names a routine
// by id and by its wait's serial number; one whose routine has moved on or gone is stale and
// skipped when met.
class RoutineWaits {
public:
    struct Entry {
        double at;  // wake frame or time, for the timed kinds
        uint64_t id;
        uint32_t serial;
    };

    enum Queue { Frames, Seconds, RealSeconds, kTimed, Polled = kTimed, EndOfFrame, FixedStep, kQueues };

    void Add(Queue q, double at, uint64_t id, uint32_t serial) {
        auto& v = _queues[q];
        v.push_back({at, id, serial});
        if (q < kTimed) std::push_heap(v.begin(), v.end(), Later);
    }

    // Moves the timed entries due at `now`, or every entry of an untimed queue, to `out`.
    void TakeDue(Queue q, double now, std::vector<Entry>& out) {
        auto& v = _queues[q];
        if (q >= kTimed) {
            out.insert(out.end(), v.begin(), v.end());
            v.clear();
            return;
        }
        while (!v.empty() && v.front().at <= now) {
            std::pop_heap(v.begin(), v.end(), Later);
            out.push_back(v.back());
            v.pop_back();
        }
    }

    size_t size() const {
        size_t n = 0;
        for (const auto& v : _queues) n += v.size();
        return n;
    }

    // Drops the entries `stale` says are stale.
    template <typename F>
    void Compact(F stale) {
        for (int q = 0; q < kQueues; ++q) {
            auto& v = _queues[q];
            v.erase(std::remove_if(v.begin(), v.end(), stale), v.end());
            if (q < kTimed) std::make_heap(v.begin(), v.end(), Later);
        }
    }

private:
    // A type, not a function pointer, so the heap's comparisons inline.
    struct LaterT {
        bool operator()(const Entry& a, const Entry& b) const { return a.at > b.at || (a.at == b.at && a.id > b.id); }
    };
    static constexpr LaterT Later{};
    std::vector<Entry> _queues[kQueues];
};

}  // namespace rt
