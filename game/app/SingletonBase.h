#pragma once
#include <functional>

#include "runtime/core/Object.h"

namespace sushi {

// A process-wide service object. It is no part of any scene, so scene loads never touch it.
class SingletonBase : public rt::Object {
public:
    ~SingletonBase() override = default;

    // Runs once, when the instance is first obtained.
    virtual void Initialize() {}

    // Drops every instance (owned ones are deleted, newest first). Tests call this between
    // tests through the application's reset hooks; the game never does.
    static void ResetAll();

protected:
    // Remembers how to forget one type's instance; called once per type on first creation.
    static void Track(std::function<void()> forget);
};

}  // namespace sushi
