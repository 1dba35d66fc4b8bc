#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The app's persistent data directory: $XDG_DATA_HOME/sushi-lane, else ~/.local/share/sushi-lane,
// or what --data-dir (or a test) sets.
class DataDirectory {
public:
    static const std::filesystem::path& Path();
    static void Set(const std::filesystem::path& dir);
    static void ResetToDefault();
    static std::filesystem::path Default();

    // A file or folder inside the directory. Refuses (none, a warning) names that are absolute,
    // empty, or would leave it through "..".
    static std::optional<std::filesystem::path> Join(std::string_view relative);
    static bool IsSafeRelative(std::string_view relative);

    // Creates the directory (and a sub-folder) when missing.
    static bool Ensure(std::string_view sub = {});
};

// Writes a whole file through a temporary name and a rename, so a crash never leaves half a file.
// A failure is logged, or, with `error`, only described there (for threads other than the main).
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
std::optional<std::string> ReadFile(const std::filesystem::path& path, size_t maxBytes = 256u << 20);

}  // namespace rt
