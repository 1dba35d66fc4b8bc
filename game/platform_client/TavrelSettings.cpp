/*
 * Takes the client's settings from command-line options and derives the host, scheme and user
 * agent from them. Initialize checks each option and leaves the present value in place when one is
 * refused. Destination follows Mode, Host follows Destination and Scheme looks at Host, so
 * changing Mode later can change all three answers.
 */
#include "game/platform_client/TavrelSettings.h"

#include <cctype>
#include <cstdlib>

#include "runtime/core/Application.h"
#include "runtime/core/Log.h"

namespace sushi {
namespace {

// The user agent puts its label between slashes, so a slash, space or line break must not get in.
// The unsigned char keeps isalnum defined for bytes above 127.
bool IsLabel(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
    return true;
}

}  // namespace

void TavrelSettings::Initialize() { ApplyCommandLine(); }

void TavrelSettings::ApplyCommandLine() {
    auto take = [](const char* key, std::string& target, bool (*valid)(const std::string&)) {
        auto v = rt::CommandLine::Get(key);
        if (!v) return;
        if (valid(*v))
            target = *v;
        else
            rt::Log::Warning("TavrelSettings: refused --{} \"{}\"; keeping {}", key, *v, target);
    };
    take("tavrel-production-host", productionHost, IsValidHost);
    take("tavrel-dev-host", devHost, IsValidHost);
    take("tavrel-plugin-class", pluginClassName, IsLabel);
    take("tavrel-label", userAgentLabel, IsLabel);
    take("app-version", appVersion, IsLabel);

    // Only the spelling is checked here; whether "http" is honoured depends on the host, which
    // Scheme() looks up on each call.
    if (auto v = rt::CommandLine::Get("tavrel-scheme")) {
        if (*v == "https" || *v == "http")
            urlScheme = *v;
        else
            rt::Log::Warning("TavrelSettings: refused --tavrel-scheme \"{}\"; keeping {}", *v, urlScheme);
    }
    if (auto v = rt::CommandLine::Get("tavrel-timeout")) {
        char* end = nullptr;
        double s = std::strtod(v->c_str(), &end);
        // The whole text must be a number: "30" passes, "30s" stops at the 's', and "601" or "nan"
        // fails the range. An empty text also leaves end at the terminator, hence its own test.
        if (end && *end == '\0' && !v->empty() && s > 0 && s <= 600)
            timeoutSeconds = s;
        else
            rt::Log::Warning("TavrelSettings: refused --tavrel-timeout \"{}\"; keeping {}", *v, timeoutSeconds);
    }
}

TavrelSettings::ServerDestination TavrelSettings::Destination() const {
    return Mode == TavrelMode::Production ? ServerDestination::Production : ServerDestination::Dev;
}

const std::string& TavrelSettings::Host() const {
    return Destination() == ServerDestination::Production ? productionHost : devHost;
}

std::string TavrelSettings::Scheme() const {
    if (urlScheme == "https") return urlScheme;
    // Plain HTTP would carry the user id in the clear; only a local test server may have it.
    if (urlScheme == "http" && IsLoopbackHost(Host())) return urlScheme;
    return TavrelConf::URL_SCHEME;
}

std::string TavrelSettings::UserAgent() const {
    return std::string("tavrel/") + userAgentLabel + "/" + TavrelConf::VERSION;
}

// For "[::1]:8080" the bracket closes at 4, i becomes 5, and the rest must be a colon with one to
// five digits. "localhost:" fails because nothing follows the colon.
bool TavrelSettings::IsValidHost(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    size_t i = 0;
    if (host[0] == '[') {
        size_t close = host.find(']');
        if (close == std::string::npos || close == 1) return false;
        for (size_t k = 1; k < close; ++k)
            if (!std::isxdigit(static_cast<unsigned char>(host[k])) && host[k] != ':') return false;
        i = close + 1;
    } else {
        for (; i < host.size() && host[i] != ':'; ++i) {
            unsigned char c = static_cast<unsigned char>(host[i]);
            if (!std::isalnum(c) && c != '.' && c != '-') return false;
        }
        if (i == 0) return false;
    }
    if (i == host.size()) return true;
    if (host[i] != ':' || i + 1 == host.size() || host.size() - i - 1 > 5) return false;
    for (size_t k = i + 1; k < host.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(host[k]))) return false;
    return true;
}

bool TavrelSettings::IsLoopbackHost(const std::string& host) {
    // Rules out an empty host before host[0] is read.
    if (!IsValidHost(host)) return false;
    // Drops the port but keeps the brackets, so "localhost:8080" becomes "localhost". The whole
    // name is then compared, since a prefix test would also accept "localhost.example".
    std::string name = host[0] == '[' ? host.substr(0, host.find(']') + 1) : host.substr(0, host.find(':'));
    return name == "127.0.0.1" || name == "localhost" || name == "[::1]";
}

}  // namespace sushi
