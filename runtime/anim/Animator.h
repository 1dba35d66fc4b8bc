#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/anim/AnimatorController.h"
#include "runtime/core/Component.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Fields.h"

namespace rt {

class Animator;

// What a state is doing, as the queries and the events report it.
struct AnimatorStateInfo {
    std::string name;           // empty when there is no such state (no next state)
    float length = 0;           // seconds of the clip
    float normalizedTime = 0;   // clip lengths played; the integer part counts loops
    float speed = 0;            // the state's speed times its multiplier parameter
    float speedMultiplier = 1;  // the multiplier parameter's value (1 without one)
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

// One event raised by a clip, delivered to the behaviours of the animator's object.
struct AnimationEvent {
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
    Object* objectReferenceParameter = nullptr;
    float time = 0;  // seconds into the clip
    AnimatorStateInfo animatorStateInfo;
    Animator* animator = nullptr;
};

// A behaviour that takes animation events implements this; it receives every event of the
// animators on its own object and picks what it knows by functionName.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

enum class AnimatorUpdateMode : int { Normal, UnscaledTime };

// Plays a controller's state graph: parameters, states with clip lengths, transitions and clip
// events. Steps after the tweens each frame. Deactivating the object (or disabling the animator)
// and activating it again starts over from the default states with default parameters.
class Animator final : public Component {
public:
    Ref<AnimatorController> controller;  // serialized
    float speed = 1;                     // serialized; 0 freezes, negative plays backwards
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    static void Describe(Fields<Animator>& f) {
        f.Field("controller", &Animator::controller).Field("speed", &Animator::speed).Field("updateMode", &Animator::updateMode);
    }

    // Plays `c` from its default states; an animator may also keep the controller alive itself.
    void SetController(AnimatorController* c);
    void SetController(std::shared_ptr<AnimatorController> c);
    const AnimatorController* runtimeController() const;

    // Parameters. Unknown names and wrong types are refused with a warning.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool v);
    void SetInteger(std::string_view name, int v);
    void SetFloat(std::string_view name, float v);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    int parameterCount() const;
    int layerCount() const;

    // States.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    float GetCurrentClipLength(int layer = 0) const;
    // Jumps to a state at once (no transition); false when the layer has no such state.
    bool Play(std::string_view state, int layer = 0, float normalizedTime = 0);

    // Advances by `dt` seconds of the update mode's clock (the Animators phase calls it).
    void Step(float dt);
    // Back to the default states and parameter values.
    void Rebind();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Playing {
        int state = -1;
        double position = 0;  // clip lengths, signed; 0 start, 1 end of the clip
        double played = 0;    // clip lengths played since the state began
        bool fresh = true;    // the entry point itself still raises its events
    };
    struct LayerRun {
        Playing current, next;
        bool inTransition = false;
        float transitionElapsed = 0, transitionDuration = 0;
    };
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    const AnimatorController* Ctl() const;
    void EnsureRuntime();
    int Param(std::string_view name, AnimatorParameterType type, const char* op) const;
    float StateSpeed(const AnimatorStateDef& s) const;
    AnimatorStateInfo Info(int layer, const Playing& p) const;
    void Advance(int layer, Playing& p, float dt, std::vector<AnimationEvent>& out);
    bool ConditionsHold(const AnimatorTransitionDef& t) const;
    void Begin(Playing& p, int layer, int state, float normalizedStart);
    void Deliver(std::vector<AnimationEvent>& events);

    std::shared_ptr<AnimatorController> _owned;
    const AnimatorController* _built = nullptr;  // what _values/_layers were made for
    std::vector<Value> _values;
    std::vector<LayerRun> _layers;
    bool _wasLive = false;
};

// The live animators of one engine, stepped in the Animators phase.
class Animators : public EngineService {
public:
    void Add(Animator* a);
    void Remove(Animator* a);
    void Step();

private:
    std::vector<Ref<Animator>> _live;
};

}  // namespace rt

RT_ENUM_NAMES(rt::AnimatorUpdateMode, {{"Normal", 0}, {"UnscaledTime", 1}});
