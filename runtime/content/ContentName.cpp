/*
 * Checks names against a fixed character set and splits them at the first dot; the path check is
 * the single-segment check applied between slashes.
 */
#include "runtime/content/ContentName.h"

namespace rt {
namespace {
constexpr size_t kMaxLength = 200;

bool IsSafeChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}
}  // namespace

bool ContentName::IsSafeArchiveName(std::string_view name) {
    if (name.empty() || name.size() > kMaxLength || name == "." || name == "..") return false;
    for (char c : name)
        if (!IsSafeChar(c)) return false;
    return true;
}

bool ContentName::IsSafePath(std::string_view path) {
    if (path.empty() || path.size() > kMaxLength) return false;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view seg = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Empty segments fail here too, so "/a", "a//b" and "a/" are refused along with "a/../b".
        if (!IsSafeArchiveName(seg)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// Without a dot, find gives npos and the whole name is returned. "scene.hd.x" splits into "scene"
// and "hd.x".
std::string_view ContentName::BaseName(std::string_view name) { return name.substr(0, name.find('.')); }

std::string_view ContentName::Variant(std::string_view name) {
    size_t dot = name.find('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

}  // namespace rt
