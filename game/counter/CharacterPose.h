#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"

namespace rt {
class Animator;
}

namespace sushi {

// Body language from the state the character's animator plays: breathing at rest, a bob while
// walking, bites, a jump of delight, a start of surprise, a recoil of disgust, a faint. It only
// moves the parts' transforms after the animator has stepped, so the states and their triggers
// stay what drives the visit.
class CharacterPose : public rt::Behaviour {
public:
    enum class Move : int {
        Rest = 0, Breathe, Nod, Walk, Hop, Sit, Sniff, Surprise, Bite, Chew, Jump, Sway, Shake, Bow, Faint, Lie,
    };

    // How far the whole figure is moved from its rest, about its feet (the object's origin).
    struct Pose {
        rt::Vec3 offset{0, 0, 0};
        rt::Vec3 squash{1, 1, 1};  // scale of the figure; squash and stretch keep its volume
        float pitch = 0, roll = 0;  // degrees; pitch leans forward (+z), roll to the side
        float headPitch = 0, headRoll = 0;
    };

    std::vector<std::string> parts{"Body", "Head"};  // serialized; posed together as one figure
    std::string head = "Head";                       // serialized; nods and bites on its own
    // serialized; "State=Move" for controllers whose state names differ from the customer's
    std::vector<std::string> stateMoves;
    float amount = 1;  // serialized; scales every move

    static void Describe(rt::Fields<CharacterPose>& f) {
        f.Field("parts", &CharacterPose::parts).Field("head", &CharacterPose::head)
            .Field("stateMoves", &CharacterPose::stateMoves).Field("amount", &CharacterPose::amount);
    }

    // The move a state name plays (the customer's names, then the file's own).
    Move MoveOf(std::string_view state) const;
    // The pose of `m` after `t` seconds of a state whose clip lasts `length`.
    static Pose Evaluate(Move m, float t, float length);
    static Pose Blend(const Pose& a, const Pose& b, float w);

    Move CurrentMove() const { return _move; }
    const Pose& CurrentPose() const { return _pose; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Part {
        rt::Transform* t = nullptr;
        rt::Vec3 position, scale;
        rt::Quat rotation;
        bool isHead = false;
    };
    void Apply(const Pose& p);

    rt::Animator* _animator = nullptr;
    std::vector<Part> _parts;
    std::vector<std::pair<std::string, Move>> _extra;
    Move _move = Move::Rest;
    Pose _pose, _from;
    float _blend = 1;  // progress of the cross-fade from _from into the current move
};

const char* EnumName(CharacterPose::Move m);

}  // namespace sushi

RT_ENUM_NAMES(sushi::CharacterPose::Move,
              {{"Rest", 0}, {"Breathe", 1}, {"Nod", 2}, {"Walk", 3}, {"Hop", 4}, {"Sit", 5}, {"Sniff", 6},
               {"Surprise", 7}, {"Bite", 8}, {"Chew", 9}, {"Jump", 10}, {"Sway", 11}, {"Shake", 12}, {"Bow", 13},
               {"Faint", 14}, {"Lie", 15}});
