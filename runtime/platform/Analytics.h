#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace rt {

// The analytics sink: each event is one JSON line in "analytics.jsonl" in the data directory,
// {"event": name, "time": unscaled seconds, ...fields}. Failing to write is logged, never thrown.
class Analytics {
public:
    static void CustomEvent(const std::string& name, const std::map<std::string, nlohmann::json>& fields = {});

    // Every event as written (tests read them here). Returns an id for RemoveListener.
    using Listener = std::function<void(const nlohmann::json& event)>;
    static int AddListener(Listener fn);
    static void RemoveListener(int id);

    static std::filesystem::path FilePath();
};

}  // namespace rt
