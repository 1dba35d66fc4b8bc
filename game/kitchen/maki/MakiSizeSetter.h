#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

namespace sushi {

// Shows one of three roll bodies for a value from 0 to 1 and stretches it between a smallest
// scale and its own: 0 the small body, up to a half the medium one, above it the large one.
class MakiSizeSetter : public rt::Behaviour {
public:
    enum class MakiBaseSize : int { Small = 0, Medium = 1, Large = 2 };

    rt::Ref<rt::GameObject> makiBaseS;    // serialized
    rt::Ref<rt::GameObject> makiBaseM;    // serialized
    rt::Ref<rt::GameObject> makiBaseL;    // serialized
    rt::Vec3 syariMinScale{1, 0.3f, 0.3f};  // serialized

    static void Describe(rt::Fields<MakiSizeSetter>& f) {
        f.Field("makiBaseS", &MakiSizeSetter::makiBaseS)
            .Field("makiBaseM", &MakiSizeSetter::makiBaseM)
            .Field("makiBaseL", &MakiSizeSetter::makiBaseL)
            .Field("syariMinScale", &MakiSizeSetter::syariMinScale);
    }

    void SetScale(float value);
    MakiBaseSize Size() const { return _size; }

private:
    rt::GameObject* BodyOf(MakiBaseSize size) const;

    MakiBaseSize _size = MakiBaseSize::Large;
    bool _bodyChosen = false;
    bool _initialScaleTaken = false;
    rt::Vec3 _initialScale{1, 1, 1};
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::MakiSizeSetter::MakiBaseSize, {{"Small", 0}, {"Medium", 1}, {"Large", 2}});
