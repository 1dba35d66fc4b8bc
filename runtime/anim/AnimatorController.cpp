/*
 * Turns a controller's JSON text into a state graph in which names have become indices, and
 * refuses the whole document at the first bad value. FromJson reads the parameters first, then for
 * each layer its states, default state and transitions, because each step looks names up in what
 * the earlier ones stored. The helpers throw Bad with the place of the value; FromJson catches it,
 * logs it with the source name and returns null, so no half-built graph gets out. Objects named by
 * events are filled in later, by ResolveObjects.
 */
#include "runtime/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "runtime/core/Log.h"
#include "runtime/platform/DataDirectory.h"

namespace rt {

using nlohmann::json;

// The index returned here is what defaultState and the transitions' from and to hold, so states
// must keep their order once those are set. The match is exact and case-sensitive; -1 means no
// such state.
int AnimatorLayerDef::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// Conditions and speedParameter keep this index instead of the name, so parameters must not be
// reordered or removed after states and transitions have been read.
int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

// A refusal with the JSON path of the offending value.
struct Bad : std::runtime_error {
    Bad(const std::string& path, const std::string& what) : std::runtime_error(path + ": " + what) {}
};

// Returns a reference into the parsed document, valid only while that document lives. The check
// comes first so that a missing key is reported with its path instead of as a library exception.
const json& Member(const json& obj, const char* key, const std::string& path) {
    if (!obj.contains(key)) throw Bad(path, std::string("missing \"") + key + "\"");
    return obj.at(key);
}

// An empty string is refused like a wrong type, so names, types and modes read this way are never
// empty. AnimatorStateInfo depends on that for states, since its empty name means there is no
// state.
std::string String(const json& obj, const char* key, const std::string& path) {
    const json& v = Member(obj, key, path);
    if (!v.is_string() || v.get<std::string>().empty()) throw Bad(path + "/" + key, "expected a non-empty string");
    return v.get<std::string>();
}

// Only an absent key gives the fallback; a key that is present with null or a string is an error,
// so a mistyped value is not silently replaced.
float Number(const json& obj, const char* key, const std::string& path, float fallback) {
    if (!obj.contains(key)) return fallback;
    const json& v = obj.at(key);
    if (!v.is_number()) throw Bad(path + "/" + key, "expected a number");
    float f = v.get<float>();
    // The value is tested after narrowing to float, since a number that is finite as a JSON double
    // can become infinite as a float, 1e300 for example.
    if (!std::isfinite(f)) throw Bad(path + "/" + key, "expected a finite number");
    return f;
}

bool Bool(const json& obj, const char* key, const std::string& path, bool fallback) {
    if (!obj.contains(key)) return fallback;
    const json& v = obj.at(key);
    if (!v.is_boolean()) throw Bad(path + "/" + key, "expected true or false");
    return v.get<bool>();
}

const json& Array(const json& obj, const char* key, const std::string& path, bool required) {
    static const json empty = json::array();
    if (!obj.contains(key)) {
        if (required) throw Bad(path, std::string("missing \"") + key + "\"");
        return empty;
    }
    const json& v = obj.at(key);
    if (!v.is_array()) throw Bad(path + "/" + key, "expected an array");
    return v;
}

// Fills c.parameters in document order. It has to finish before any state or transition is parsed,
// because those resolve parameter names through FindParameter.
void ParseParameters(AnimatorController& c, const json& doc) {
    const json& list = Array(doc, "parameters", "", false);
    for (size_t i = 0; i < list.size(); ++i) {
        // Paths follow the document's nesting and count from 0, so a bad default in the third
        // parameter is reported at "/parameters/2/default".
        std::string path = "/parameters/" + std::to_string(i);
        const json& p = list[i];
        if (!p.is_object()) throw Bad(path, "expected an object");
        AnimatorParameter out;
        out.name = String(p, "name", path);
        // FindParameter returns the first match, so a second parameter of the same name could
        // never be reached by name.
        if (c.FindParameter(out.name) >= 0) throw Bad(path + "/name", "duplicate parameter \"" + out.name + "\"");
        std::string type = String(p, "type", path);
        if (type == "float") {
            out.type = AnimatorParameterType::Float;
            out.defaultFloat = Number(p, "default", path, 0);
        } else if (type == "int") {
            out.type = AnimatorParameterType::Int;
            float d = Number(p, "default", path, 0);
            // 2.5 is refused because its floor is 2, while 3.0 passes. The bound of 2e9 stays
            // below the largest 32-bit int, 2147483647, which keeps the cast below within range.
            if (d != std::floor(d) || std::abs(d) > 2e9f) throw Bad(path + "/default", "expected an integer");
            out.defaultInt = static_cast<int>(d);
        } else if (type == "bool") {
            out.type = AnimatorParameterType::Bool;
            out.defaultBool = Bool(p, "default", path, false);
        } else if (type == "trigger") {
            out.type = AnimatorParameterType::Trigger;
        } else {
            throw Bad(path + "/type", "expected float, int, bool or trigger");
        }
        c.parameters.push_back(std::move(out));
    }
}

// Builds one state without adding it to a layer; the caller checks the name for duplicates first.
// Speed may be zero or negative, as only its finiteness is checked.
AnimatorStateDef ParseState(const AnimatorController& c, const json& s, const std::string& path) {
    if (!s.is_object()) throw Bad(path, "expected an object");
    AnimatorStateDef out;
    out.name = String(s, "name", path);
    out.length = Number(s, "length", path, 1);
    // Shorter than a millisecond a looping clip would pass its events millions of times a frame.
    if (out.length < 0 || (out.length > 0 && out.length < kMinStateLength))
        throw Bad(path + "/length", "expected 0 or a length of at least 0.001 seconds");
    out.speed = Number(s, "speed", path, 1);
    out.loop = Bool(s, "loop", path, false);
    if (s.contains("speedParameter")) {
        std::string p = String(s, "speedParameter", path);
        out.speedParameter = c.FindParameter(p);
        // In the stored state -1 means no speed parameter, so an unknown name has to be refused
        // here or it would pass for a state without one. The index test comes first and guards the
        // array access.
        if (out.speedParameter < 0 || c.parameters[out.speedParameter].type != AnimatorParameterType::Float)
            throw Bad(path + "/speedParameter", "no float parameter \"" + p + "\"");
    }
    const json& events = Array(s, "events", path, false);
    for (size_t i = 0; i < events.size(); ++i) {
        std::string ep = path + "/events/" + std::to_string(i);
        const json& e = events[i];
        if (!e.is_object()) throw Bad(ep, "expected an object");
        AnimationEventDef ev;
        ev.time = Number(e, "time", ep, 0);
        // Both ends are allowed, so a clip of length 2 takes events from 0 up to and including 2,
        // and a state of length 0 takes them at 0 only. The length must therefore be read before
        // the events.
        if (ev.time < 0 || ev.time > out.length) throw Bad(ep + "/time", "expected a time within the clip");
        ev.function = String(e, "function", ep);
        ev.floatParameter = Number(e, "float", ep, 0);
        float iv = Number(e, "int", ep, 0);
        if (iv != std::floor(iv) || std::abs(iv) > 2e9f) throw Bad(ep + "/int", "expected an integer");
        ev.intParameter = static_cast<int>(iv);
        // Read by hand because an event's string argument may be empty, which String would refuse.
        if (e.contains("string")) {
            if (!e.at("string").is_string()) throw Bad(ep + "/string", "expected a string");
            ev.stringParameter = e.at("string").get<std::string>();
        }
        // Only the path is kept here; the object reference stays null until ResolveObjects runs.
        if (e.contains("object")) ev.objectPath = String(e, "object", ep);
        out.events.push_back(std::move(ev));
    }
    // Gives the time order that AnimatorStateDef::events promises. The sort is stable, so events
    // at equal times keep their document order: times 0.5, 0.2, 0.5 become 0.2, then the first
    // 0.5, then the second.
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
    return out;
}

AnimatorConditionMode ModeOf(const std::string& m, const std::string& path) {
    if (m == "if") return AnimatorConditionMode::If;
    if (m == "ifNot") return AnimatorConditionMode::IfNot;
    if (m == "greater") return AnimatorConditionMode::Greater;
    if (m == "less") return AnimatorConditionMode::Less;
    if (m == "equals") return AnimatorConditionMode::Equals;
    if (m == "notEqual") return AnimatorConditionMode::NotEqual;
    throw Bad(path, "expected if, ifNot, greater, less, equals or notEqual");
}

// Needs the layer's complete list of states, since both ends are stored as indices into it.
AnimatorTransitionDef ParseTransition(const AnimatorController& c, const AnimatorLayerDef& layer, const json& t,
                                      const std::string& path) {
    if (!t.is_object()) throw Bad(path, "expected an object");
    AnimatorTransitionDef out;
    std::string from = String(t, "from", path);
    // "*" stands for any state and is stored as -1. canTransitionToSelf is read only in this
    // branch; in a transition from a named state the key is ignored.
    if (from == "*") {
        out.from = -1;
        out.canTransitionToSelf = Bool(t, "canTransitionToSelf", path, false);
    } else if ((out.from = layer.FindState(from)) < 0) {
        throw Bad(path + "/from", "no state \"" + from + "\"");
    }
    std::string to = String(t, "to", path);
    if ((out.to = layer.FindState(to)) < 0) throw Bad(path + "/to", "no state \"" + to + "\"");
    // The key's presence alone turns the exit time on. It has no upper limit because it counts
    // clip lengths played: 2.5 means halfway through the third pass.
    if (t.contains("exitTime")) {
        out.hasExitTime = true;
        out.exitTime = Number(t, "exitTime", path, 1);
        if (out.exitTime < 0) throw Bad(path + "/exitTime", "expected 0 or more");
    }
    out.duration = Number(t, "duration", path, 0);
    out.offset = Number(t, "offset", path, 0);
    if (out.duration < 0) throw Bad(path + "/duration", "expected 0 or more");
    if (out.offset < 0 || out.offset > 1) throw Bad(path + "/offset", "expected 0 to 1");
    const json& conds = Array(t, "conditions", path, false);
    for (size_t i = 0; i < conds.size(); ++i) {
        std::string cp = path + "/conditions/" + std::to_string(i);
        const json& cj = conds[i];
        if (!cj.is_object()) throw Bad(cp, "expected an object");
        AnimatorCondition cond;
        std::string pname = String(cj, "parameter", cp);
        cond.parameter = c.FindParameter(pname);
        if (cond.parameter < 0) throw Bad(cp + "/parameter", "no parameter \"" + pname + "\"");
        auto type = c.parameters[cond.parameter].type;
        cond.mode = ModeOf(String(cj, "mode", cp), cp + "/mode");
        bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        bool flagMode = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
        // Bool and trigger parameters take only if and ifNot, numeric ones only the comparisons.
        // "greater" on a bool gives flag true and flagMode false, so it is refused.
        if (flag != flagMode) throw Bad(cp + "/mode", "mode does not fit the parameter's type");
        // Equality stays limited to int parameters, as computed floats seldom match a threshold
        // exactly.
        if (type == AnimatorParameterType::Float &&
            (cond.mode == AnimatorConditionMode::Equals || cond.mode == AnimatorConditionMode::NotEqual))
            throw Bad(cp + "/mode", "a float parameter takes greater or less");
        if (!flagMode) cond.threshold = Number(cj, "value", cp, 0);
        out.conditions.push_back(cond);
    }
    // With neither a condition nor an exit time, nothing in the definition would say when to leave
    // the source state.
    if (!out.hasExitTime && out.conditions.empty())
        throw Bad(path, "a transition needs conditions or an exit time");
    return out;
}

}  // namespace

std::unique_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text, std::string_view sourceName) {
    // The last argument turns parse exceptions off; broken text yields a discarded value, which is
    // tested next.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        Log::Error("AnimatorController: {}: not valid JSON", sourceName);
        return nullptr;
    }
    auto c = std::make_unique<AnimatorController>();
    c->set_name(std::string(sourceName));
    try {
        if (!doc.is_object()) throw Bad("", "expected an object");
        ParseParameters(*c, doc);
        const json& layers = Array(doc, "layers", "", true);
        if (layers.empty()) throw Bad("/layers", "expected at least one layer");
        for (size_t li = 0; li < layers.size(); ++li) {
            std::string lp = "/layers/" + std::to_string(li);
            const json& l = layers[li];
            if (!l.is_object()) throw Bad(lp, "expected an object");
            AnimatorLayerDef layer;
            // A layer without a name is called by its position, so the first is "Layer 0".
            layer.name = l.contains("name") ? String(l, "name", lp) : ("Layer " + std::to_string(li));
            const json& states = Array(l, "states", lp, true);
            if (states.empty()) throw Bad(lp + "/states", "expected at least one state");
            for (size_t si = 0; si < states.size(); ++si) {
                std::string sp = lp + "/states/" + std::to_string(si);
                AnimatorStateDef s = ParseState(*c, states[si], sp);
                if (layer.FindState(s.name) >= 0) throw Bad(sp + "/name", "duplicate state \"" + s.name + "\"");
                layer.states.push_back(std::move(s));
            }
            // Without this key defaultState keeps its initial 0, the first state, which exists
            // because an empty list was refused above.
            if (l.contains("default")) {
                std::string d = String(l, "default", lp);
                if ((layer.defaultState = layer.FindState(d)) < 0) throw Bad(lp + "/default", "no state \"" + d + "\"");
            }
            // Comes after the whole state loop so that a transition may name any state of its
            // layer, wherever it is listed.
            const json& transitions = Array(l, "transitions", lp, false);
            for (size_t ti = 0; ti < transitions.size(); ++ti)
                layer.transitions.push_back(
                    ParseTransition(*c, layer, transitions[ti], lp + "/transitions/" + std::to_string(ti)));
            c->layers.push_back(std::move(layer));
        }
    } catch (const Bad& e) {
        Log::Error("AnimatorController: {}: {}", sourceName, e.what());
        return nullptr;
    } catch (const json::exception& e) {
        // Catches errors thrown by the JSON library itself, so they too end in a log entry and
        // null instead of reaching the caller.
        Log::Error("AnimatorController: {}: {}", sourceName, e.what());
        return nullptr;
    }
    return c;
}

std::unique_ptr<AnimatorController> AnimatorController::LoadFile(const std::filesystem::path& path) {
    auto text = ReadFile(path, 16u << 20);
    if (!text) {
        Log::Error("AnimatorController: cannot read {}", path.string());
        return nullptr;
    }
    // The path serves as source name, so both the log messages and the controller's name point to
    // the file.
    return FromJson(*text, path.string());
}

// Changes the shared definitions in place. An empty resolve function counts as finding nothing, so
// each event with a path then gets a warning and a null object.
void AnimatorController::ResolveObjects(const std::function<Object*(const std::string&)>& resolve) {
    for (auto& layer : layers)
        for (auto& state : layer.states)
            for (auto& ev : state.events) {
                if (ev.objectPath.empty()) continue;
                Object* o = resolve ? resolve(ev.objectPath) : nullptr;
                if (!o)
                    Log::Warning("AnimatorController: {}: event {} of state {} names \"{}\", which is not there",
                                 name(), ev.function, state.name, ev.objectPath);
                // Assigned even when null, so a repeated call drops an object found earlier if its
                // path no longer resolves.
                ev.object = o;
            }
}

}  // namespace rt
