/*
 * Carries out the client's operations by calling static methods of the native plug-in class. The
 * asynchronous ones pack their arguments into JSON and go through InvokeAPI, which files the two
 * callbacks under a call id and sends that id along so the answer can be matched to them.
 * Initialize and the getters call the bridge directly and use no call id.
 */
#include "game/platform_client/Android.h"

#include <nlohmann/json.hpp>

#include "game/platform_client/BridgeRecords.h"
#include "game/platform_client/HttpUtils.h"
#include "game/platform_client/TavrelCallbackHolder.h"
#include "game/platform_client/TavrelCallbackObserver.h"
#include "game/platform_client/TavrelSettings.h"
#include "runtime/core/Engine.h"

namespace sushi {
namespace {

template <typename T>
std::string Json(const T& record) {
    // The conversion comes from the record's own JSON definition, such as the macros in
    // BridgeRecords.h: ParamGetRequest{"/a"} becomes {"path":"/a"}. A new parameter type needs one
    // as well.
    return nlohmann::json(record).dump();
}

}  // namespace

Android::Android(std::shared_ptr<PlatformBridge> bridge) : _bridge(std::move(bridge)) {}

// Read from the settings for every call rather than stored, so a changed class name applies from
// the next call on.
std::string Android::ClassName() const { return TavrelSettings::Instance()->pluginClassName; }

void Android::InvokeAPI(const std::string& methodName, const std::string& paramJson, OnSuccess onSuccess,
                        OnError onError) {
    // The plug-in's answers need somewhere to land.
    if (rt::Engine::HasCurrent()) TavrelCallbackObserver::Ensure();
    TavrelCallbackHolder* holder = TavrelCallbackHolder::Instance();
    // Registration comes before the bridge call because the plug-in needs the id, and an answer
    // that arrives during the call must already find its callbacks.
    std::string callId = holder->RegisterCallback(std::move(onSuccess), std::move(onError));
    try {
        _bridge->CallStatic(ClassName(), methodName, {callId, paramJson});
    } catch (...) {
        // No answer can come for a call that was never made.
        holder->Take(callId);
        throw;
    }
}

void Android::Initialize(const std::string& appId, TavrelMode mode) {
    // The mode crosses the bridge as its number, so Production arrives as 2.
    _bridge->CallStatic(ClassName(), "initialize", {appId, static_cast<int>(mode)});
}

bool Android::PathRefused(const std::string& path, const OnError& onError) {
    // An empty text means the path is accepted; anything else is the reason for refusing it, which
    // is passed on to onError.
    std::string why = HttpUtils::CheckPath(path);
    if (why.empty()) return false;
    if (onError) onError(TavrelError::ILLEGAL_ARGUMENT_ERROR, why);
    return true;
}

void Android::SendGetRequest(const std::string& path, OnSuccess onSuccess, OnError onError) {
    // A refused path never reaches the plug-in, and onError runs before this method returns.
    // PathRefused only borrows onError, so it can still be moved into InvokeAPI below.
    if (PathRefused(path, onError)) return;
    InvokeAPI("sendGetRequest", Json(ParamGetRequest{path}), std::move(onSuccess), std::move(onError));
}

void Android::SendPostRequest(const std::string& path, const std::string& body, OnSuccess onSuccess,
                              OnError onError) {
    if (PathRefused(path, onError)) return;
    InvokeAPI("sendPostRequest", Json(ParamPostRequest{path, body}), std::move(onSuccess), std::move(onError));
}

void Android::CreateUser(OnSuccess onSuccess, OnError onError) {
    // With no arguments the plug-in still gets an empty JSON object, so its methods called through
    // InvokeAPI have the same two parameters.
    InvokeAPI("createUser", "{}", std::move(onSuccess), std::move(onError));
}

void Android::CreateUser(bool autoGenerateUuid, OnSuccess onSuccess, OnError onError) {
    InvokeAPI("createUser", Json(ParamCreateUser{autoGenerateUuid}), std::move(onSuccess), std::move(onError));
}

void Android::CreateUserWithUuid(const std::string& uuid, OnSuccess onSuccess, OnError onError) {
    InvokeAPI("createUserWithUuid", Json(ParamCreateUserWithUuid{uuid}), std::move(onSuccess), std::move(onError));
}

std::string Android::GetSeuid() { return _bridge->CallStaticString(ClassName(), "getSeuid"); }

void Android::CreateUserByGoogleAccount(OnSuccess onSuccess, OnError onError) {
    InvokeAPI("createUserByGoogleAccount", "{}", std::move(onSuccess), std::move(onError));
}

std::string Android::GetSeuidByGoogleAccount() { return _bridge->CallStaticString(ClassName(), "getSeuidByGoogleAccount"); }

bool Android::IsUserCreated() { return _bridge->CallStaticBool(ClassName(), "isUserCreated"); }

void Android::SendAccessLog(OnSuccess onSuccess, OnError onError) {
    InvokeAPI("sendAccessLog", "{}", std::move(onSuccess), std::move(onError));
}

void Android::SendPlayLog(const PlayLogParam& playLog, OnSuccess onSuccess, OnError onError) {
    InvokeAPI("sendPlayLog", Json(playLog), std::move(onSuccess), std::move(onError));
}

void Android::PlayMovieWithFileName(const std::string& fileName, OnSuccess onSuccess, OnError onError) {
    InvokeAPI("playMovieWithFileName", Json(ParamPlayMovie{fileName}), std::move(onSuccess), std::move(onError));
}

void Android::PlayMovieWithFilePath(const std::string&, OnSuccess, OnError) {
    // Thrown straight at the caller; neither callback is used.
    throw NotImplementedError("this method is not supported in Android.");
}

}  // namespace sushi
