#pragma once
#include <functional>
#include <string>

#include "game/platform_client/CoreLogic.h"
#include "game/platform_client/HttpUtils.h"

namespace sushi {

// The user-creation answer of the service.
struct ResultCreateUser {
    std::string seuid;
};

// The back end that talks to the platform service directly over HTTPS.
class HttpLogic : public CoreLogic {
public:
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
    void PlayMovieWithFilePath(const std::string& filePath, OnSuccess onSuccess, OnError onError) override;

    // The installation's id, made and saved on first need: 32 hex digits of a 128-bit random value
    // from the system's cryptographic source. Throws when that source fails.
    static std::string InstallationId();
    static std::string NewUuid();

    // False for an answer that is not a JSON object with a non-empty string "seuid".
    static bool ParseResultCreateUser(const std::string& json, ResultCreateUser& out);

    static constexpr const char* NOT_INITIALIZED = "Tavrel is not initialized. Please call Tavrel#initialize.";
    static constexpr const char* USER_NOT_CREATED = "User is not created. Please call Tavrel#createUser";

private:
    using Operation = std::function<void(const OnSuccess&, const OnError&)>;
    // Initialised, then the operation; an exception thrown by the operation itself becomes
    // UNEXPECTED_CLIENT_ERROR unless a callback has already answered.
    void BasicGuard(OnSuccess onSuccess, OnError onError, const Operation& op);
    // The basic guard plus an existing user, both checked before anything is sent.
    void UserGuard(OnSuccess onSuccess, OnError onError, const Operation& op);

    void SendPathRequest(const std::string& method, const std::string& path, const std::string& body,
                         OnSuccess onSuccess, OnError onError);
    void Request(const std::string& method, const std::string& path, const HttpParams& params,
                 const std::string& body, const OnSuccess& onSuccess, const OnError& onError);
};

}  // namespace sushi
