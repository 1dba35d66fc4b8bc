#pragma once
#include <memory>
#include <string>

#include "game/platform_client/CoreLogic.h"
#include "game/platform_client/PlayLogParam.h"
#include "game/platform_client/TavrelError.h"

namespace sushi {

// The platform service client: user identity, access and play logs, generic requests. A static
// facade over the back end chosen on first use (LogicFactory).
class Tavrel {
public:
    using Mode = TavrelMode;

    static CoreLogic& Logic();
    // Replaces the back end (tests).
    static void SetLogic(std::unique_ptr<CoreLogic> logic);

    static void Initialize(const std::string& appId, Mode mode);
    static void SendGetRequest(const std::string& path, OnSuccess onSuccess, OnError onError);
    static void SendPostRequest(const std::string& path, const std::string& body, OnSuccess onSuccess,
                                OnError onError);
    static void CreateUser(OnSuccess onSuccess, OnError onError);
    static void CreateUser(bool autoGenerateUuid, OnSuccess onSuccess, OnError onError);
    static void CreateUserWithUuid(const std::string& uuid, OnSuccess onSuccess, OnError onError);
    static std::string GetSeuid();
    static void CreateUserByGoogleAccount(OnSuccess onSuccess, OnError onError);
    static std::string GetSeuidByGoogleAccount();
    static bool IsUserCreated();
    static void SendAccessLog(OnSuccess onSuccess, OnError onError);
    static void SendAccessLog();
    static void SendPlayLog(const PlayLogParam& playLog, OnSuccess onSuccess, OnError onError);
    static void SendPlayLog(const PlayLogParam& playLog);
    static void PlayMovieWithFileName(const std::string& fileName, OnSuccess onSuccess, OnError onError);
    static void PlayMovieWithFilePath(const std::string& filePath, OnSuccess onSuccess, OnError onError);

    // What the facade was last initialised with.
    static bool IsInitialized();
    static const std::string& AppId();
    static Mode CurrentMode();
};

}  // namespace sushi
