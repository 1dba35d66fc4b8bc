/*
 * Defines the interface behind which the client's back ends are interchangeable. Operations that
 * take OnSuccess and OnError report through those callbacks, while the getters hand back their
 * result directly.
 */
#pragma once
#include <string>

#include "game/platform_client/PlayLogParam.h"
#include "game/platform_client/TavrelError.h"

namespace sushi {

// The numbers are part of the agreement with the native plug-in, since Android passes them on as
// plain integers; don't renumber them.
enum class TavrelMode : int { Dev = 1, Production = 2 };

// One back end of the platform service client: the native plug-in bridge or direct HTTPS.
class CoreLogic {
public:
    // Virtual so that a back end can be deleted through a CoreLogic pointer.
    virtual ~CoreLogic() = default;

    virtual void Initialize(const std::string& appId, TavrelMode mode) = 0;
    virtual void SendGetRequest(const std::string& path, OnSuccess onSuccess, OnError onError) = 0;
    virtual void SendPostRequest(const std::string& path, const std::string& body, OnSuccess onSuccess,
                                 OnError onError) = 0;
    virtual void CreateUser(OnSuccess onSuccess, OnError onError) = 0;
    virtual void CreateUser(bool autoGenerateUuid, OnSuccess onSuccess, OnError onError) = 0;
    virtual void CreateUserWithUuid(const std::string& uuid, OnSuccess onSuccess, OnError onError) = 0;
    virtual std::string GetSeuid() = 0;
    virtual void CreateUserByGoogleAccount(OnSuccess onSuccess, OnError onError) = 0;
    virtual std::string GetSeuidByGoogleAccount() = 0;
    virtual bool IsUserCreated() = 0;
    virtual void SendAccessLog(OnSuccess onSuccess, OnError onError) = 0;
    virtual void SendPlayLog(const PlayLogParam& playLog, OnSuccess onSuccess, OnError onError) = 0;
    virtual void PlayMovieWithFileName(const std::string& fileName, OnSuccess onSuccess, OnError onError) = 0;
    // A back end may not offer this: Android throws NotImplementedError instead of calling
    // onError.
    virtual void PlayMovieWithFilePath(const std::string& filePath, OnSuccess onSuccess, OnError onError) = 0;
};

}  // namespace sushi
