#pragma once
#include <string>
#include <vector>

#include "runtime/anim/Animator.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

namespace sushi {

// How an interface element stands while its animator plays a state: an offset from where the
// scene put it, a scale and a tilt, eased from the state's start to its end, plus an optional
// hop over the state. This is what makes the menus' animator states visible.
struct StatePose {
    std::string state;
    rt::Vec2 from{0, 0};
    rt::Vec2 to{0, 0};
    float fromScale = 1;
    float toScale = 1;
    float fromAngle = 0;  // degrees about the view axis
    float toAngle = 0;
    float hop = 0;        // canvas units at the middle of the state
    int wiggles = 0;      // tilts back and forth this many times over the state

    static void Describe(rt::StructFields<StatePose>& f) {
        f.Field("state", &StatePose::state)
            .Field("from", &StatePose::from)
            .Field("to", &StatePose::to)
            .Field("fromScale", &StatePose::fromScale)
            .Field("toScale", &StatePose::toScale)
            .Field("fromAngle", &StatePose::fromAngle)
            .Field("toAngle", &StatePose::toAngle)
            .Field("hop", &StatePose::hop)
            .Field("wiggles", &StatePose::wiggles);
    }
};

class StatePoses : public rt::Behaviour {
public:
    rt::Ref<rt::Animator> animator;  // serialized; the one on this object when left empty
    std::vector<StatePose> poses;    // serialized

    static void Describe(rt::Fields<StatePoses>& f) {
        f.Field("animator", &StatePoses::animator).Field("poses", &StatePoses::poses);
    }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    rt::Vec2 _base{0, 0};
};

}  // namespace sushi
