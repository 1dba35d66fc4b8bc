/*
 * Collects watched transforms that have moved, with each transform's own fields mirroring its
 * state in the log.
 */
#include "runtime/core/MoveLog.h"

#include <algorithm>

#include "runtime/core/Transform.h"

namespace rt {

MoveLog::~MoveLog() {
    for (Transform* t : _watched) {
        t->_moveLog = nullptr;
        t->_moveListed = false;
    }
}

void MoveLog::Watch(Transform* t) {
    if (!t) return;
    // A transform points to one log only, so the previous log must forget it first.
    if (t->_moveLog && t->_moveLog != this) t->_moveLog->Drop(t);
    t->_moveLog = this;
    _watched.insert(t);
    if (!t->_moveListed) {
        t->_moveListed = true;
        _moved.push_back(t);
    }
}

std::vector<Transform*> MoveLog::Take() {
    std::vector<Transform*> out;
    out.swap(_moved);
    // Clearing the flag with the list lets each transform be listed again.
    for (Transform* t : out) t->_moveListed = false;
    return out;
}

void MoveLog::Drop(Transform* t) {
    if (t->_moveListed) _moved.erase(std::remove(_moved.begin(), _moved.end(), t), _moved.end());
    _watched.erase(t);
    t->_moveLog = nullptr;
    t->_moveListed = false;
}

}  // namespace rt
