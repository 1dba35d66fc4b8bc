/*
 * Chooses the directory for the game's data, vets relative names before joining them to it, and
 * reads and writes whole files. The current directory is one shared path, set from the environment
 * on first use and replaceable through Set(), with no lock around it. The file functions take full
 * paths and do not consult it.
 */
#include "runtime/platform/DataDirectory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "runtime/core/KillPoint.h"
#include "runtime/core/Log.h"
#include "runtime/platform/StorageSync.h"

namespace fs = std::filesystem;

namespace rt {
namespace {
fs::path& Current() {
    static fs::path p = DataDirectory::Default();
    return p;
}
}  // namespace

fs::path DataDirectory::Default() {
    // An empty variable counts as unset. XDG_DATA_HOME=/data gives /data/sushi-lane; without it
    // HOME is tried, then the temporary directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "sushi-lane";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/sushi-lane";
    return fs::temp_directory_path() / "sushi-lane";
}

const fs::path& DataDirectory::Path() { return Current(); }
void DataDirectory::Set(const fs::path& dir) { Current() = dir; }
void DataDirectory::ResetToDefault() { Current() = Default(); }

bool DataDirectory::IsSafeRelative(std::string_view relative) {
    if (relative.empty()) return false;
    for (char c : relative)
        if (c == '\0' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    fs::path p{std::string(relative)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole path components, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<fs::path> DataDirectory::Join(std::string_view relative) {
    if (!IsSafeRelative(relative)) {
        Log::Warning("DataDirectory: refused the file name '{}'", relative);
        return std::nullopt;
    }
    return Current() / fs::path(std::string(relative));
}

bool DataDirectory::Ensure(std::string_view sub) {
    fs::path p = Current();
    if (!sub.empty()) {
        auto j = Join(sub);
        if (!j) return false;
        p = *j;
    }
    std::error_code ec;
    // A directory that already exists is not an error, so repeated calls succeed.
    fs::create_directories(p, ec);
    if (ec) {
        Log::Error("DataDirectory: cannot create {}: {}", p.string(), ec.message());
        return false;
    }
    return true;
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, std::string* error) {
    // The reason goes either to the caller or to the log, never both.
    auto fail = [&](std::string why) {
        if (error) {
            *error = std::move(why);
        } else {
            Log::Error("WriteFileAtomic: {}", why);
        }
        return false;
    };
    std::error_code ec;
    // The result is not checked here; a missing directory shows up when the temporary file fails
    // to open.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    // Placed beside the target because a rename cannot cross file systems; the process id keeps
    // two processes from sharing one temporary file.
    tmp += ".tmp" + std::to_string(::getpid());
    {
        FILE* f = std::fopen(tmp.c_str(), "wb");
        if (!f) return fail("cannot open " + tmp.string());
        bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // `ok` stands last so that each call runs even after a failure; put first, it would skip
        // fclose and leak the file. The sync comes before the rename so the new name does not
        // reach the disk ahead of its contents.
        ok = std::fflush(f) == 0 && ok;
        ok = ::fsync(fileno(f)) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
        if (!ok) {
            fs::remove(tmp, ec);
            return fail("writing " + tmp.string() + " failed");
        }
    }
    KillPoint::Write("file before rename", path.filename().string());
    fs::rename(tmp, path, ec);
    if (!ec) KillPoint::Write("file renamed", path.filename().string());
    if (ec) {
        // Built before the cleanup, because remove() overwrites `ec`.
        const std::string why = "cannot rename onto " + path.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return fail(why);
    }
    // The rename itself is only durable once the directory is on disk too.
    fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    SyncStorage();
    return true;
}

std::optional<std::string> ReadFile(const fs::path& path, size_t maxBytes) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > maxBytes) {
        Log::Warning("ReadFile: {} is larger than {} bytes", path.string(), maxBytes);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data(size, '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken yields nothing rather than a padded string; an
    // empty file yields an empty string.
    if (static_cast<size_t>(in.gcount()) != size) return std::nullopt;
    return data;
}

}  // namespace rt
