/*
 * Hands out random decimal call ids for callback pairs and gives each pair back once, when its id
 * is taken.
 */
#include "game/platform_client/TavrelCallbackHolder.h"

#include <climits>
#include <stdexcept>

#include "runtime/core/Random.h"

namespace sushi {

std::string TavrelCallbackHolder::RegisterCallback(OnSuccess onSuccess, OnError onError) {
    for (int trial = 0; trial < MAX_TRIAL_COUNT; ++trial) {
        int n = _draw ? _draw() : rt::Random::Stream("platform").Range(1, INT_MAX);
        std::string id = std::to_string(n);
        // A pending id is skipped before either callback is moved, so the next draw still has the
        // pair to store.
        if (callbackMap.count(id)) continue;
        callbackMap.emplace(id, CallbackSet{std::move(onSuccess), std::move(onError)});
        return id;
    }
    throw std::runtime_error("Generating callId is failed.");
}

std::optional<TavrelCallbackHolder::CallbackSet> TavrelCallbackHolder::Take(const std::string& callId) {
    auto it = callbackMap.find(callId);
    if (it == callbackMap.end()) return std::nullopt;
    // Moved out first, as the erase destroys the stored pair.
    CallbackSet set = std::move(it->second);
    callbackMap.erase(it);
    return set;
}

}  // namespace sushi
