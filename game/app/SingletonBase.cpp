#include "game/app/SingletonBase.h"

#include <vector>

#include "runtime/core/Application.h"

namespace sushi {
namespace {

std::vector<std::function<void()>>& Forgetters() {
    static std::vector<std::function<void()>> v;
    return v;
}

const bool g_resetHook = rt::Application::AddResetHook([] { SingletonBase::ResetAll(); });

}  // namespace

void SingletonBase::Track(std::function<void()> forget) { Forgetters().push_back(std::move(forget)); }

void SingletonBase::ResetAll() {
    (void)g_resetHook;
    // A service may reach for another while it goes; take the list first so that what it
    // recreates is tracked anew and dropped on the next reset.
    auto list = std::move(Forgetters());
    Forgetters().clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
}

}  // namespace sushi
