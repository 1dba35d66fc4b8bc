#pragma once
#include <memory>
#include <string>

#include "game/app/Singleton.h"
#include "game/platform_client/HttpTransport.h"
#include "game/platform_client/TavrelError.h"

namespace sushi {

// The direct back end's transport. Process-wide, so requests in flight live through scene
// changes; every request ends in exactly one of its callbacks.
class HTTP : public Singleton<HTTP> {
public:
    void Initialize() override;

    // Replaces the transport (tests); requests already sent finish on the old one.
    void SetTransport(std::shared_ptr<HttpTransport> transport);

    void Get(const std::string& url, OnSuccess onSuccess, OnError onError);
    void Post(const std::string& url, const std::string& body, OnSuccess onSuccess, OnError onError);

    int inFlight() const { return _inFlight; }

    // The runtime's web requests.
    static std::shared_ptr<HttpTransport> MakeDefaultTransport();
    // What of a URL, a body or an answer may reach the log: all of it in a debug build; in a
    // release build the URL without its query and only the size of a body.
    static std::string UrlForLog(const std::string& url);
    static std::string TextForLog(const std::string& text);

private:
    void SendRequest(const std::string& method, const std::string& url, const std::string& body, OnSuccess onSuccess,
                     OnError onError);

    std::shared_ptr<HttpTransport> _transport;
    int _inFlight = 0;
};

}  // namespace sushi
