#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "game/app/Singleton.h"
#include "game/platform_client/TavrelError.h"

namespace sushi {

// The callbacks of bridge calls still waiting for the plug-in's answer, by call id.
class TavrelCallbackHolder : public Singleton<TavrelCallbackHolder> {
public:
    struct CallbackSet {
        OnSuccess onSuccess;
        OnError onError;
    };

    static constexpr int MAX_TRIAL_COUNT = 3;

    // A new call id (decimal text of a random integer in [1, 2147483647)) for the pair. Throws
    // "Generating callId is failed." when MAX_TRIAL_COUNT draws all hit pending ids.
    std::string RegisterCallback(OnSuccess onSuccess, OnError onError);
    // The pair of `callId`, removed; none when it is not pending.
    std::optional<CallbackSet> Take(const std::string& callId);
    bool IsPending(const std::string& callId) const { return callbackMap.count(callId) != 0; }
    size_t pendingCount() const { return callbackMap.size(); }

    // Where call ids are drawn from (tests); the game's random generator by default.
    void SetIdSource(std::function<int()> draw) { _draw = std::move(draw); }

    std::map<std::string, CallbackSet> callbackMap;

private:
    std::function<int()> _draw;
};

}  // namespace sushi
