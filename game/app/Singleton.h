#pragma once
#include <memory>

#include "game/app/SingletonBase.h"
#include "runtime/core/Ref.h"

namespace sushi {

// The one instance of a service T (declared as `class T : public Singleton<T>`): the cached one,
// else an already alive object of type T, else a new T. Initialize() runs once, whichever way
// the instance came. Instances live for the whole run.
template <typename T>
class Singleton : public SingletonBase {
public:
    static T* Instance() {
        if (_instance) {
            if (_owned || _found.object()) return _instance;
            // An object we found but do not own went away: never hand out a dangling pointer.
            _instance = nullptr;
        }
        return Obtain();
    }

    // True once an instance exists (no creation).
    static bool HasInstance() { return _instance && (_owned || _found.object()); }

private:
    static T* Obtain() {
        auto alive = rt::Object::FindAllOfType<T>();
        if (!alive.empty()) {
            _instance = alive.front();
            _owned = false;
            _found.assign(_instance);
        } else {
            _instance = new T();
            _owned = true;
        }
        Track([] {
            if (_owned) delete _instance;
            _instance = nullptr;
            _owned = false;
            _found.reset();
        });
        _instance->Initialize();
        return _instance;
    }

    static inline T* _instance = nullptr;
    static inline bool _owned = false;
    static inline rt::RefBase _found;
};

}  // namespace sushi
