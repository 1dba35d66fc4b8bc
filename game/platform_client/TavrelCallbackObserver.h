#pragma once
#include <string>

#include "runtime/core/Behaviour.h"

namespace sushi {

// Receives the native plug-in's answers (APIResult JSON) and hands each to the callback of its
// call id, once. Lives on an object named OBJECT_NAME that survives scene loads.
class TavrelCallbackObserver : public rt::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "TavrelCallbackObserver";

    // The observer of the current engine, made when there is none.
    static TavrelCallbackObserver* Ensure();

    // The plug-in's two messages.
    void OnSuccess(const std::string& json) { Dispatch(json, true); }
    void OnError(const std::string& json) { Dispatch(json, false); }

    static void Dispatch(const std::string& json, bool success);
};

}  // namespace sushi
