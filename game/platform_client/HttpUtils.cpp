#include "game/platform_client/HttpUtils.h"

#include <cctype>

#include "game/platform_client/TavrelSettings.h"

namespace sushi {

std::string HttpUtils::MakeUrl(const std::string& path, const HttpParams& params) {
    const TavrelSettings& s = *TavrelSettings::Instance();
    std::string url = s.Scheme() + "://" + s.Host() + "/" + path;
    if (!params.empty()) url += "?" + QueryString(params);
    return url;
}

std::string HttpUtils::QueryString(const HttpParams& params) {
    std::string out;
    for (const auto& [key, value] : params) {
        if (!out.empty()) out += '&';
        out += key;
        out += '=';
        out += Escape(value);
    }
    return out;
}

std::string HttpUtils::Escape(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void HttpUtils::AddCommonParams(HttpParams& params) {
    const TavrelSettings& s = *TavrelSettings::Instance();
    params.emplace_back("application", s.AppId);
    params.emplace_back("app_version", s.appVersion);
}

void HttpUtils::AddCommonParamsWithUser(HttpParams& params, const std::string& seuid) {
    params.emplace_back("seuid", seuid);
    AddCommonParams(params);
}

std::string HttpUtils::CheckPath(std::string_view path) {
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f) return "Argument path has a control character";
    // A query or fragment may follow (the generic channel has no other way to pass one); the
    // rules below are about where the request goes, so they read the part before it.
    path = path.substr(0, path.find_first_of("?#"));
    if (path.find("..") != std::string_view::npos) return "Argument path must not have \"..\"";
    // "scheme:" before the first "/" (or "://" anywhere) names another place to go.
    size_t colon = path.find(':');
    if (colon != std::string_view::npos && (colon < path.find('/') || path.find("://") != std::string_view::npos))
        return "Argument path must not have a scheme";
    return {};
}

}  // namespace sushi
