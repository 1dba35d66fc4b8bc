/*
 * Judges a redirect target by its text alone: the scheme is cut off and lower-cased, then the host
 * is cut out, and plain http passes only for a literal loopback name or address. No name is looked
 * up, and a URL without a scheme or a host ends as refused.
 */
#include "runtime/content/RedirectPolicy.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace rt {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The host of "scheme://[user@]host[:port][/...]", without brackets, lower case.
std::string HostOf(std::string_view url) {
    size_t start = url.find("://");
    if (start == std::string_view::npos) return {};
    std::string_view rest = url.substr(start + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        size_t close = rest.find(']');
        return close == std::string_view::npos ? std::string() : Lower(rest.substr(1, close - 1));
    }
    return Lower(rest.substr(0, rest.find(':')));
}

bool IsLoopback(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8, written as four decimal parts.
    if (host.rfind("127.", 0) != 0) return false;
    int parts = 0;
    size_t i = 0;
    // The bound includes size() so that a trailing dot leaves an empty last part: "127.0.0.1." is
    // refused.
    while (i <= host.size()) {
        size_t end = host.find('.', i);
        if (end == std::string::npos) end = host.size();
        std::string_view part(host.data() + i, end - i);
        // At most three digits reach stoi, so it can neither overflow nor throw.
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit) ||
            std::stoi(std::string(part)) > 255)
            return false;
        ++parts;
        i = end + 1;
    }
    return parts == 4;
}

}  // namespace

bool RedirectAllowed(std::string_view url) {
    const std::string scheme = Lower(url.substr(0, url.find("://")));
    if (url.find("://") == std::string_view::npos) return false;
    if (scheme == "https") return !HostOf(url).empty();
    if (scheme == "http") return IsLoopback(HostOf(url));
    return false;
}

}  // namespace rt
