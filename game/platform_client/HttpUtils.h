#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sushi {

// Query parameters in the order they were added.
using HttpParams = std::vector<std::pair<std::string, std::string>>;

// URLs, query strings and the common parameters of the direct back end.
class HttpUtils {
public:
    // scheme://host/path, then "?" and the query string when there are parameters.
    static std::string MakeUrl(const std::string& path, const HttpParams& params = {});
    // key=value pairs joined by "&"; values form-encoded (UTF-8), keys as given.
    static std::string QueryString(const HttpParams& params);
    // Form encoding: letters, digits and "*-._" stay, a space becomes "+", every other byte %XX.
    static std::string Escape(std::string_view value);

    // Before a user exists: application, app_version.
    static void AddCommonParams(HttpParams& params);
    // Once a user exists: seuid, application, app_version.
    static void AddCommonParamsWithUser(HttpParams& params, const std::string& seuid);

    // An empty text when `path` may follow the host; else why not. A path may not carry a parent
    // step, a scheme or control characters: each would send the request elsewhere. A query or
    // fragment after it is the caller's.
    static std::string CheckPath(std::string_view path);

    static std::string BoolText(bool b) { return b ? "True" : "False"; }
};

}  // namespace sushi
