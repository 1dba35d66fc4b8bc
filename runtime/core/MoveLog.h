#pragma once
#include <cstddef>
#include <unordered_set>
#include <vector>

namespace rt {

class Transform;

// The transforms that moved since their watcher last looked. A watcher with many transforms
// (the physics scene) takes this list instead of asking each of them whether it moved. A
// transform lists itself once per change of its world pose (its own or a parent's), and leaves
// the list when it is freed; the log lets go of every transform when it goes itself.
class MoveLog {
public:
    MoveLog() = default;
    ~MoveLog();
    MoveLog(const MoveLog&) = delete;
    MoveLog& operator=(const MoveLog&) = delete;

    // From now on the transform's moves are listed here; it is listed at once, so the first
    // look sees it. Watching again is harmless.
    void Watch(Transform* t);
    // The transforms that moved since the last Take, each once, in the order they first moved.
    std::vector<Transform*> Take();
    size_t watchedCount() const { return _watched.size(); }

private:
    friend class Transform;
    void Listed(Transform* t) { _moved.push_back(t); }
    void Drop(Transform* t);

    std::vector<Transform*> _moved;
    std::unordered_set<Transform*> _watched;
};

}  // namespace rt
