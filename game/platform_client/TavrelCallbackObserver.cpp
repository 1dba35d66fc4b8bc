/*
 * Turns a plug-in answer into a call of the waiting callback: parse the JSON, take the callbacks
 * by call id, then run the one that fits the outcome.
 */
#include "game/platform_client/TavrelCallbackObserver.h"

#include <exception>

#include "game/platform_client/BridgeRecords.h"
#include "game/platform_client/TavrelCallbackHolder.h"
#include "game/platform_client/TavrelErrorUtil.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"

namespace sushi {

// Looks the object up by name each time instead of caching a pointer, which could outlive its
// engine.
TavrelCallbackObserver* TavrelCallbackObserver::Ensure() {
    if (rt::GameObject* go = rt::FindGameObject(OBJECT_NAME))
        if (auto* o = go->GetComponent<TavrelCallbackObserver>()) return o;
    rt::GameObject* go = rt::GameObject::Create(OBJECT_NAME);
    auto* o = go->AddComponent<TavrelCallbackObserver>();
    rt::DontDestroyOnLoad(go);
    return o;
}

void TavrelCallbackObserver::Dispatch(const std::string& json, bool success) {
    std::string reason;
    std::optional<APIResult> result = APIResult::Parse(json, &reason);
    // Refused before the lookup, so no pending call is removed.
    if (!result) {
        rt::Log::Warning("TavrelCallbackObserver: refused an answer of the plug-in ({})", reason);
        return;
    }
    // Taken out before the callback runs, so a repeated answer finds nothing and the callback may
    // register new calls.
    std::optional<TavrelCallbackHolder::CallbackSet> set = TavrelCallbackHolder::Instance()->Take(result->callId);
    if (!set) {
        rt::Log::Debug("Callback is not registered. callId={}", result->callId);
        return;
    }
    try {
        if (success) {
            if (set->onSuccess) set->onSuccess(result->response);
            return;
        }
        std::optional<TavrelError> code = TavrelErrorUtil::ToError(result->error);
        if (!code) {
            rt::Log::Warning("TavrelCallbackObserver: unknown error name \"{}\" for callId={}", result->error,
                             result->callId);
            // An unknown name still reaches onError, with the plug-in's detail, so the caller is
            // not left waiting.
            code = TavrelError::UNEXPECTED_CLIENT_ERROR;
        }
        if (set->onError) set->onError(*code, result->detail);
    } catch (const std::exception& e) {
        rt::Log::Error("TavrelCallbackObserver: the callback of callId={} failed: {}", result->callId, e.what());
    }
}

RT_REGISTER_COMPONENT(TavrelCallbackObserver);

}  // namespace sushi
