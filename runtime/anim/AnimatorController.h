#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"

namespace rt {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

// An event a clip raises when its playback passes `time` (seconds into the clip).
struct AnimationEventDef {
    float time = 0;
    std::string function;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
    std::string objectPath;  // content path of the object argument, resolved by the loader
    Ref<Object> object;
};

// The shortest clip a state may have, other than none (0).
inline constexpr float kMinStateLength = 0.001f;

struct AnimatorStateDef {
    std::string name;
    float length = 1;  // seconds of the state's clip
    float speed = 1;
    int speedParameter = -1;  // a float parameter multiplying the speed, or -1
    bool loop = false;
    std::vector<AnimationEventDef> events;  // sorted by time
};

struct AnimatorTransitionDef {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // in clip lengths played since the state began
    float duration = 0;  // seconds of cross-fade during which both states play
    float offset = 0;    // normalized start time of the destination
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorLayerDef {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;
    int FindState(std::string_view name) const;
};

// A state graph read from a controller file (format in AnimatorController.md). Shared by every
// animator that plays it; never changed once loaded.
class AnimatorController : public Object {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDef> layers;

    // Null, with an error naming `sourceName` and the place in the document, when the text is
    // not a valid controller.
    static std::unique_ptr<AnimatorController> FromJson(std::string_view text, std::string_view sourceName);
    static std::unique_ptr<AnimatorController> LoadFile(const std::filesystem::path& path);

    int FindParameter(std::string_view name) const;

    // Fills the object argument of events from their content paths; unresolved paths are
    // logged and stay null.
    void ResolveObjects(const std::function<Object*(const std::string&)>& resolve);
};

}  // namespace rt
