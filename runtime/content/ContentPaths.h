#pragma once
#include <filesystem>
#include <string>

namespace rt {

// Where this build's baker wrote its output: the defaults of the resource folder and of the
// content base URL, which settings and command-line options override.
class ContentPaths {
public:
    static std::filesystem::path BakedResourcesDir();
    // The content server's root: the default content base URL points here.
    static std::filesystem::path BakedServerDir();
    // The folder that holds the platform folders ("Linux") of the current content version.
    static std::filesystem::path BakedContentDir();
    // A file:// URL of that folder, ending in '/'.
    static std::string DefaultContentUrl();
    // "file://" + an absolute path, with characters outside the URL-safe set escaped.
    static std::string FileUrl(const std::filesystem::path& dir);
    static constexpr const char* kPlatformFolder = "Linux";
};

}  // namespace rt
