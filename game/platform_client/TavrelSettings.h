#pragma once
#include <cstdint>
#include <string>

#include "game/app/Singleton.h"
#include "game/platform_client/CoreLogic.h"
#include "game/platform_client/TavrelConf.h"

namespace sushi {

// What the direct back end was initialised with, and its settings (hosts, scheme, labels,
// limits). Settings come from the command line ("--tavrel-production-host", "--tavrel-dev-host",
// "--tavrel-scheme", "--tavrel-plugin-class", "--tavrel-label", "--app-version",
// "--tavrel-timeout"); a malformed one is logged and keeps its default.
class TavrelSettings : public Singleton<TavrelSettings> {
public:
    enum class ServerDestination : int { Production = 0, Dev = 1 };

    std::string AppId;
    TavrelMode Mode = TavrelMode::Production;
    bool Initialized = false;

    std::string productionHost = TavrelConf::DEFAULT_PRODUCTION_HOST;
    std::string devHost = TavrelConf::DEFAULT_DEV_HOST;
    // "https"; "http" is honoured only towards a loopback host (local test servers).
    std::string urlScheme = TavrelConf::URL_SCHEME;
    std::string pluginClassName = TavrelConf::DEFAULT_PLUGIN_CLASS;
    std::string userAgentLabel = TavrelConf::DEFAULT_USER_AGENT_LABEL;
    std::string appVersion = TavrelConf::DEFAULT_APP_VERSION;
    double timeoutSeconds = TavrelConf::DEFAULT_TIMEOUT_SECONDS;
    uint64_t maxResponseBytes = TavrelConf::DEFAULT_MAX_RESPONSE_BYTES;

    void Initialize() override;

    ServerDestination Destination() const;
    bool isDev() const { return Mode == TavrelMode::Dev; }
    // The host of the current destination ("name" or "name:port").
    const std::string& Host() const;
    // The scheme in force: the configured one when allowed, else "https".
    std::string Scheme() const;
    // "tavrel/" + label + "/" + library version.
    std::string UserAgent() const;

    // Host names: letters, digits, '.', '-', an optional ":port", or a bracketed IPv6 literal.
    static bool IsValidHost(const std::string& host);
    static bool IsLoopbackHost(const std::string& host);

private:
    void ApplyCommandLine();
};

}  // namespace sushi
