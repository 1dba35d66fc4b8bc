/*
 * Derives the default content folder and its URL from directories fixed at compile time.
 */
#include "runtime/content/ContentPaths.h"

#include <fmt/format.h>

namespace rt {

std::filesystem::path ContentPaths::BakedResourcesDir() { return SUSHI_BAKED_RESOURCES_DIR; }
std::filesystem::path ContentPaths::BakedServerDir() { return SUSHI_BAKED_SERVER_DIR; }
std::filesystem::path ContentPaths::BakedContentDir() { return BakedServerDir() / "quillamber" / "assets" / "v6"; }

std::string ContentPaths::FileUrl(const std::filesystem::path& dir) {
    std::string out = "file://";
    // Bytes are read unsigned so that those above 127 format as two hex digits: a space becomes
    // %20, and a UTF-8 "é" becomes %C3%A9.
    for (unsigned char c : std::filesystem::absolute(dir).generic_string()) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain)
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    // The prefix keeps the string from being empty, so back() is valid.
    if (out.back() != '/') out += '/';
    return out;
}

std::string ContentPaths::DefaultContentUrl() { return FileUrl(BakedContentDir()); }

}  // namespace rt
