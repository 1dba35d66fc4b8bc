/*
 * Sends user creation, log entries and generic requests straight to the platform service, and
 * keeps the installation id and the user's seuid in PlayerPrefs. Calls that reach the network pass
 * through BasicGuard, which checks initialisation and wraps the callbacks; the two log calls go
 * through UserGuard, which also asks for a stored seuid. The guarded operation checks its
 * arguments or builds parameters, then hands over to Request, which makes the URL and picks GET or
 * POST. Initialize has to come first, and a user has to be created before logs are sent.
 */
#include "game/platform_client/HttpLogic.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/platform_client/HTTP.h"
#include "game/platform_client/TavrelConf.h"
#include "game/platform_client/TavrelSettings.h"
#include "runtime/core/Log.h"
#include "runtime/platform/DeviceInfo.h"
#include "runtime/platform/PlayerPrefs.h"

namespace sushi {

// Writes to the shared TavrelSettings, which HttpUtils reads for the host and the application
// parameter, so a second call redirects all later requests.
void HttpLogic::Initialize(const std::string& appId, TavrelMode mode) {
    TavrelSettings* s = TavrelSettings::Instance();
    s->AppId = appId;
    s->Mode = mode;
    s->Initialized = true;
}

// Runs the operation synchronously, so its lambdas may capture the caller's arguments by
// reference. The wrapped callbacks may be copied and called after this returns; they share the
// answered flag through the shared_ptr, which keeps it alive until the last copy is gone.
void HttpLogic::BasicGuard(OnSuccess onSuccess, OnError onError, const Operation& op) {
    if (!TavrelSettings::Instance()->Initialized) {
        if (onError) onError(TavrelError::ILLEGAL_STATEMENT_ERROR, NOT_INITIALIZED);
        return;
    }
    // One answer per call, even when the operation throws after it answered.
    auto answered = std::make_shared<bool>(false);
    // The flag is set before the callback runs. If the callback itself throws inside the
    // operation, the catch below finds the flag set and logs the exception without calling onError
    // as well.
    OnSuccess success = [answered, onSuccess](const std::string& json) {
        if (*answered) return;
        *answered = true;
        if (onSuccess) onSuccess(json);
    };
    OnError error = [answered, onError](TavrelError e, const std::string& detail) {
        if (*answered) return;
        *answered = true;
        if (onError) onError(e, detail);
    };
    // Covers what is thrown while the operation runs. An exception from a callback that fires
    // after op has returned does not pass through here.
    try {
        op(success, error);
    } catch (const std::exception& e) {
        rt::Log::Error("Invokeing API is failed. reason={}", e.what());
        error(TavrelError::UNEXPECTED_CLIENT_ERROR, e.what());
    }
}

// The user check sits inside the basic guard, so an uninitialised client reports
// ILLEGAL_STATEMENT_ERROR even when no user exists. Capturing op by reference is sound because
// BasicGuard calls the lambda before it returns.
void HttpLogic::UserGuard(OnSuccess onSuccess, OnError onError, const Operation& op) {
    BasicGuard(std::move(onSuccess), std::move(onError), [this, &op](const OnSuccess& ok, const OnError& err) {
        if (!IsUserCreated()) {
            err(TavrelError::USER_NOT_CREATED_ERROR, USER_NOT_CREATED);
            return;
        }
        op(ok, err);
    });
}

// Any method other than "POST" is sent as GET, and the body is then dropped.
void HttpLogic::Request(const std::string& method, const std::string& path, const HttpParams& params,
                        const std::string& body, const OnSuccess& onSuccess, const OnError& onError) {
    std::string url = HttpUtils::MakeUrl(path, params);
    if (method == "POST")
        HTTP::Instance()->Post(url, body, onSuccess, onError);
    else
        HTTP::Instance()->Get(url, onSuccess, onError);
}

void HttpLogic::SendPathRequest(const std::string& method, const std::string& path, const std::string& body,
                                OnSuccess onSuccess, OnError onError) {
    BasicGuard(std::move(onSuccess), std::move(onError), [&](const OnSuccess& ok, const OnError& err) {
        if (path.empty()) {
            err(TavrelError::ILLEGAL_ARGUMENT_ERROR, "Argument path is required");
            return;
        }
        // Checked before the URL is built, because MakeUrl appends the path to the host as it
        // stands. For example, "log/../users" is refused for its "..", while "log/access?x=1"
        // passes.
        if (std::string why = HttpUtils::CheckPath(path); !why.empty()) {
            err(TavrelError::ILLEGAL_ARGUMENT_ERROR, why);
            return;
        }
        Request(method, path, {}, body, ok, err);
    });
}

void HttpLogic::SendGetRequest(const std::string& path, OnSuccess onSuccess, OnError onError) {
    SendPathRequest("GET", path, {}, std::move(onSuccess), std::move(onError));
}

void HttpLogic::SendPostRequest(const std::string& path, const std::string& body, OnSuccess onSuccess,
                                OnError onError) {
    SendPathRequest("POST", path, body, std::move(onSuccess), std::move(onError));
}

// Goes through the guard twice, here and in CreateUserWithUuid. The inner guard wraps the already
// wrapped callbacks, so the caller still hears back once, and a failing random source is reported
// through onError.
void HttpLogic::CreateUser(OnSuccess onSuccess, OnError onError) {
    // The installation id is drawn inside the guard: nothing is made or stored before initialisation.
    BasicGuard(std::move(onSuccess), std::move(onError), [this](const OnSuccess& ok, const OnError& err) {
        CreateUserWithUuid(InstallationId(), ok, err);
    });
}

// The flag makes no difference: the id comes from InstallationId either way.
void HttpLogic::CreateUser(bool /*autoGenerateUuid*/, OnSuccess onSuccess, OnError onError) {
    CreateUser(std::move(onSuccess), std::move(onError));
}

void HttpLogic::CreateUserWithUuid(const std::string& uuid, OnSuccess onSuccess, OnError onError) {
    BasicGuard(std::move(onSuccess), std::move(onError), [&](const OnSuccess& ok, const OnError& err) {
        if (uuid.empty()) {
            err(TavrelError::ILLEGAL_ARGUMENT_ERROR, "Argument uuid is required");
            return;
        }
        HttpParams params{{"uuid", uuid}};
        HttpUtils::AddCommonParams(params);
        // Captures ok and err by value, since the answer may arrive after the guard and its
        // references are gone.
        OnSuccess stored = [ok, err](const std::string& json) {
            ResultCreateUser result;
            if (!ParseResultCreateUser(json, result)) {
                // Keep the user we have: an answer without an id is no new user.
                rt::Log::Warning("HttpLogic: the user-creation answer has no seuid; the stored one is kept");
                err(TavrelError::INTERNAL_SERVER_ERROR, "The user-creation answer has no seuid.");
                return;
            }
            // Stored before ok is called, so that the caller's success callback can already send
            // logs that need IsUserCreated to be true. A failed Save is logged but still counts as
            // success.
            rt::PlayerPrefs::SetString(TavrelConf::PrefKey::SEUID, result.seuid);
            if (!rt::PlayerPrefs::Save()) rt::Log::Warning("HttpLogic: the new seuid is not saved yet; it stays in memory");
            ok(json);
        };
        Request("GET", TavrelConf::EndPoint::USER_ADD, params, {}, stored, err);
    });
}

// Reads PlayerPrefs on each call, with no copy in this class; an empty text means that no user has
// been created.
std::string HttpLogic::GetSeuid() { return rt::PlayerPrefs::GetString(TavrelConf::PrefKey::SEUID, ""); }

// Answers at once and without the guard, so the caller gets this same error before initialisation
// too.
void HttpLogic::CreateUserByGoogleAccount(OnSuccess /*onSuccess*/, OnError onError) {
    // No account service here; the caller still hears back.
    if (onError)
        onError(TavrelError::CANNOT_ACCESS_GOOGLE_ACCOUNT_ERROR,
                "CreateUserByGoogleAccount is not supported by the direct back end.");
}

std::string HttpLogic::GetSeuidByGoogleAccount() { return {}; }

bool HttpLogic::IsUserCreated() { return !GetSeuid().empty(); }

void HttpLogic::SendAccessLog(OnSuccess onSuccess, OnError onError) {
    UserGuard(std::move(onSuccess), std::move(onError), [this](const OnSuccess& ok, const OnError& err) {
        const rt::DeviceFacts& device = rt::DeviceInfo::Get();
        HttpParams params{{"device_name", device.deviceModel}, {"os", device.operatingSystem}};
        // The guard has just seen a non-empty seuid. The query ends up in the order device_name,
        // os, seuid, application, app_version.
        HttpUtils::AddCommonParamsWithUser(params, GetSeuid());
        Request("GET", TavrelConf::EndPoint::ACCESS_LOG, params, {}, ok, err);
    });
}

// The entry is turned into text before this returns, so p need not outlive the call.
void HttpLogic::SendPlayLog(const PlayLogParam& p, OnSuccess onSuccess, OnError onError) {
    UserGuard(std::move(onSuccess), std::move(onError), [this, &p](const OnSuccess& ok, const OnError& err) {
        auto n = [](int v) { return std::to_string(v); };
        // Values are plain text here and are escaped later by QueryString, keys are not. With
        // musicId 12 and isStart true the query has "musicId=12" and "isStart=True". A field added
        // to PlayLogParam is sent only if it is also listed here.
        HttpParams params{
            {"musicId", n(p.musicId)},       {"bookId", n(p.bookId)},
            {"contentId", n(p.contentId)},   {"actionId", n(p.actionId)},
            {"isStart", HttpUtils::BoolText(p.isStart)}, {"isSample", HttpUtils::BoolText(p.isSample)},
            {"type", n(p.type)},             {"extraVal01", n(p.extraVal01)},
            {"extraVal02", n(p.extraVal02)}, {"extraVal03", n(p.extraVal03)},
            {"extraVal04", n(p.extraVal04)}, {"extraVal05", n(p.extraVal05)},
            {"extraStr", p.extraStr},
        };
        HttpUtils::AddCommonParamsWithUser(params, GetSeuid());
        Request("GET", TavrelConf::EndPoint::PLAY_LOG, params, {}, ok, err);
    });
}

// Reports success with an empty JSON object, so a caller that waits for the end of the movie
// carries on. It needs no initialisation.
void HttpLogic::PlayMovieWithFileName(const std::string& /*fileName*/, OnSuccess onSuccess, OnError /*onError*/) {
    rt::Log::Debug("PlayMovieWithFileName is unsupported in Editor. skip movie.");
    if (onSuccess) onSuccess("{}");
}

void HttpLogic::PlayMovieWithFilePath(const std::string& /*filePath*/, OnSuccess onSuccess, OnError /*onError*/) {
    rt::Log::Debug("PlayMovieWithFilePath is unsupported in Editor. skip movie.");
    if (onSuccess) onSuccess("{}");
}

// A stored id wins, so repeated user creation sends the same uuid.
std::string HttpLogic::InstallationId() {
    std::string id = rt::PlayerPrefs::GetString(TavrelConf::PrefKey::UUID, "");
    if (!id.empty()) return id;
    id = NewUuid();
    rt::PlayerPrefs::SetString(TavrelConf::PrefKey::UUID, id);
    // Saved at once: a second id for one installation would make a second user.
    if (!rt::PlayerPrefs::Save()) rt::Log::Warning("HttpLogic: the installation id is not saved yet; it stays in memory");
    return id;
}

std::string HttpLogic::NewUuid() {
    unsigned char bytes[16];
    size_t got = 0;
    // getrandom may fill fewer bytes than asked for or be interrupted by a signal, so the loop
    // continues from got until all 16 are there.
    while (got < sizeof bytes) {
        ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("no cryptographic random source: ") + std::strerror(errno));
        }
        got += static_cast<size_t>(n);
    }
    // Keeps the low four bits and fixes the high ones: 0xAB becomes 0x4B. In the next line the low
    // six bits stay, so 0xFF becomes 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Two digits per byte, high half first, without the usual dashes: 0x4B gives "4b".
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

bool HttpLogic::ParseResultCreateUser(const std::string& json, ResultCreateUser& out) {
    // With exceptions turned off, malformed text yields a discarded value instead of a throw. The
    // out parameter is written only after all checks pass, so a refused answer leaves it
    // untouched.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    auto it = doc.find("seuid");
    if (it == doc.end() || !it->is_string()) return false;
    std::string seuid = it->get<std::string>();
    if (seuid.empty()) return false;
    out.seuid = std::move(seuid);
    return true;
}

}  // namespace sushi
