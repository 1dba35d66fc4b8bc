#include "runtime/platform/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "runtime/core/Application.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/platform/DataDirectory.h"

namespace rt {
namespace {

struct Listeners {
    int next = 1;
    std::vector<std::pair<int, Analytics::Listener>> all;
};

Listeners& L() {
    static Listeners l;
    return l;
}

const bool kReset = Application::AddResetHook([] { L() = Listeners{}; });

// One write of a whole line to a file opened for appending: lines of one process never interleave,
// and a crash can at worst cut the last line short.
bool AppendLine(const std::filesystem::path& file, const std::string& line) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Analytics: cannot open {}: {}", file.string(), std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Log::Error("Analytics: writing {} failed: {}", file.string(), std::strerror(errno));
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        Log::Error("Analytics: closing {} failed: {}", file.string(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path Analytics::FilePath() { return DataDirectory::Path() / "analytics.jsonl"; }

void Analytics::CustomEvent(const std::string& name, const std::map<std::string, nlohmann::json>& fields) {
    if (name.empty()) {
        Log::Warning("Analytics: an event without a name was dropped");
        return;
    }
    nlohmann::json record = nlohmann::json::object();
    record["event"] = name;
    record["time"] = Time::unscaledTime();
    for (const auto& [key, value] : fields) {
        if (key == "event" || key == "time") {
            Log::Warning("Analytics: event {} has a field named '{}'; it was dropped", name, key);
            continue;
        }
        record[key] = value;
    }
    // Text from outside (names, server answers) may not be valid UTF-8: replace, never throw.
    std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    if (DataDirectory::Ensure()) AppendLine(FilePath(), line);

    auto listeners = L().all;  // a listener may add or remove listeners
    for (auto& [id, fn] : listeners) fn(record);
}

int Analytics::AddListener(Listener fn) {
    int id = L().next++;
    L().all.emplace_back(id, std::move(fn));
    return id;
}

void Analytics::RemoveListener(int id) {
    auto& all = L().all;
    std::erase_if(all, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace rt
