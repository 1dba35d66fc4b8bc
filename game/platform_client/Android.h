#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "game/platform_client/CoreLogic.h"
#include "game/platform_client/PlatformBridge.h"

namespace sushi {

// An operation the back end does not offer.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The back end that hands every call to the maker's native plug-in through the platform bridge.
// Answers come back through TavrelCallbackObserver.
class Android : public CoreLogic {
public:
    explicit Android(std::shared_ptr<PlatformBridge> bridge);

    void Initialize(const std::string& appId, TavrelMode mode) override;
    void SendGetRequest(const std::string& path, OnSuccess onSuccess, OnError onError) override;
    void SendPostRequest(const std::string& path, const std::string& body, OnSuccess onSuccess,
                         OnError onError) override;
    void CreateUser(OnSuccess onSuccess, OnError onError) override;
    void CreateUser(bool autoGenerateUuid, OnSuccess onSuccess, OnError onError) override;
    void CreateUserWithUuid(const std::string& uuid, OnSuccess onSuccess, OnError onError) override;
    std::string GetSeuid() override;
    void CreateUserByGoogleAccount(OnSuccess onSuccess, OnError onError) override;
    std::string GetSeuidByGoogleAccount() override;
    bool IsUserCreated() override;
    void SendAccessLog(OnSuccess onSuccess, OnError onError) override;
    void SendPlayLog(const PlayLogParam& playLog, OnSuccess onSuccess, OnError onError) override;
    void PlayMovieWithFileName(const std::string& fileName, OnSuccess onSuccess, OnError onError) override;
    // Not offered by the plug-in: throws NotImplementedError.
    void PlayMovieWithFilePath(const std::string& filePath, OnSuccess onSuccess, OnError onError) override;

    // Registers the pair, then calls the plug-in's static `methodName` with (call id, paramJson).
    // An error of the bridge call reaches the caller, and the registration is dropped.
    void InvokeAPI(const std::string& methodName, const std::string& paramJson, OnSuccess onSuccess, OnError onError);

private:
    std::string ClassName() const;
    // The direct back end's path rule: true (and onError told) when the path would send the
    // request elsewhere.
    static bool PathRefused(const std::string& path, const OnError& onError);

    std::shared_ptr<PlatformBridge> _bridge;
};

}  // namespace sushi
