/*
 * Builds lists of timed taps, drags and key presses, from code or from JSON, and maps keys to
 * names and back. Load reads a file and passes its text to FromJson, which checks each event and
 * adds it through the same Tap, Drag and Key calls that code uses. The first bad event refuses the
 * whole script, so a caller gets a complete list or none. The key names also serve the recording
 * format, so renaming one changes which saved files can be read.
 */
#include "runtime/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "runtime/core/Log.h"

namespace rt {
namespace {

// Order matters: KeyName returns the first match, so KeyCode::Escape is written as "Escape", while
// "Back" is only an accepted alias when reading.
const std::pair<const char*, KeyCode> kKeyNames[] = {
    {"Escape", KeyCode::Escape}, {"Back", KeyCode::Escape}, {"Space", KeyCode::Space},
    {"Return", KeyCode::Return}, {"Left", KeyCode::Left},   {"Right", KeyCode::Right},
    {"Up", KeyCode::Up},         {"Down", KeyCode::Down},   {"A", KeyCode::A},
    {"D", KeyCode::D},           {"S", KeyCode::S},         {"W", KeyCode::W},
    {"F12", KeyCode::F12},
};

// A missing optional key succeeds and leaves `out` alone, so callers preset the default. A key
// that is present but not a number fails even when optional.
bool ReadNumber(const nlohmann::json& j, const char* key, double& out, bool required) {
    auto it = j.find(key);
    if (it == j.end()) return !required;
    if (!it->is_number()) return false;
    out = it->get<double>();
    return std::isfinite(out);
}

bool ReadPoint(const nlohmann::json& j, const char* key, Vec2& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return false;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    // Checked after the narrowing to float, as a finite double can lie beyond float's range.
    return std::isfinite(out.x) && std::isfinite(out.y);
}

}  // namespace

// Exact, case-sensitive match; `out` is left untouched when the name is unknown.
bool InputScript::KeyFromName(std::string_view name, KeyCode& out) {
    for (auto& [n, k] : kKeyNames)
        if (name == n) {
            out = k;
            return true;
        }
    return false;
}

const char* InputScript::KeyName(KeyCode key) {
    for (auto& [n, k] : kKeyNames)
        if (key == k) return n;
    return "None";
}

// Leaves the event's duration at 0. Events stay in call order and are not sorted by time.
InputScript& InputScript::Tap(Vec2 position, double at, int pointer) {
    Event e;
    e.kind = Event::Tap;
    e.at = at;
    e.pointer = pointer;
    e.from = e.to = position;
    _events.push_back(e);
    return *this;
}

InputScript& InputScript::Drag(Vec2 from, Vec2 to, double duration, double at, int pointer) {
    Event e;
    e.kind = Event::Drag;
    e.at = at;
    e.pointer = pointer;
    e.from = from;
    e.to = to;
    e.duration = duration;
    _events.push_back(e);
    return *this;
}

InputScript& InputScript::Key(KeyCode key, double at, double hold) {
    Event e;
    e.kind = Event::Key;
    e.at = at;
    e.key = key;
    e.duration = hold;
    _events.push_back(e);
    return *this;
}

double InputScript::duration() const {
    double end = 0;
    for (auto& e : _events) end = std::max(end, e.at + e.duration);
    return end;
}

std::optional<InputScript> InputScript::FromJson(std::string_view text) {
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // line tests first.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
        Log::Error("InputScript: not a script (an object with an \"events\" array expected)");
        return std::nullopt;
    }
    InputScript script;
    int index = 0;
    for (const auto& j : doc["events"]) {
        auto fail = [&](const char* why) {
            Log::Error("InputScript: event {} refused: {}", index, why);
            return std::nullopt;
        };
        // `contains` must come before the lookup, since indexing a const JSON object with a
        // missing key is undefined.
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) return fail("no type");
        std::string type = j["type"].get<std::string>();
        double at = 0, pointer = 0, duration = 0;
        if (!ReadNumber(j, "at", at, true) || at < 0) return fail("\"at\" must be a time >= 0");
        // Read as a double so that a fraction can be refused rather than cut off: 1.5 differs from
        // its floor, 1.
        if (!ReadNumber(j, "pointer", pointer, false) || pointer < 0 || pointer > 31 || pointer != std::floor(pointer))
            return fail("\"pointer\" must be a finger id 0..31");
        if (type == "tap") {
            double x = 0, y = 0;
            if (!ReadNumber(j, "x", x, true) || !ReadNumber(j, "y", y, true)) return fail("tap needs x and y");
            script.Tap({static_cast<float>(x), static_cast<float>(y)}, at, static_cast<int>(pointer));
        } else if (type == "drag") {
            Vec2 from, to;
            if (!ReadPoint(j, "from", from) || !ReadPoint(j, "to", to)) return fail("drag needs from and to as [x, y]");
            if (!ReadNumber(j, "duration", duration, true) || duration < 0) return fail("drag needs a duration >= 0");
            script.Drag(from, to, duration, at, static_cast<int>(pointer));
        } else if (type == "key") {
            KeyCode key;
            if (!j.contains("key") || !j["key"].is_string() || !KeyFromName(j["key"].get<std::string>(), key))
                return fail("unknown key");
            // `duration` is still 0 here, so a key without "hold" gets a hold of 0.
            if (!ReadNumber(j, "hold", duration, false) || duration < 0) return fail("\"hold\" must be >= 0");
            script.Key(key, at, duration);
        } else {
            return fail("unknown type");
        }
        ++index;
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("InputScript: cannot open {}", path);
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // An empty file arrives as empty text, which FromJson refuses as not a script.
    return FromJson(ss.str());
}

}  // namespace rt
