#pragma once
#include "runtime/core/LiveRegistry.h"
#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"

namespace rt {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

// A light: directional lights shine along their +Z; point lights fade to nothing at `range`.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;
    int cullingMask = -1;
    // A directional light may cast shadows (the first such light of a camera pass does).
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;  // 0: no darkening, 1: only the ambient light is left

    static void Describe(Fields<Light>& f) {
        f.Field("type", &Light::type).Field("color", &Light::color).Field("intensity", &Light::intensity)
            .Field("range", &Light::range).Field("cullingMask", &Light::cullingMask)
            .Field("shadows", &Light::shadows).Field("shadowStrength", &Light::shadowStrength);
    }

protected:
    void OnLiveChanged(bool live) override { LiveRegistry<Light>::Set(this, live); }
};

}  // namespace rt

RT_ENUM_NAMES(rt::LightType, {{"Spot", 0}, {"Directional", 1}, {"Point", 2}});
RT_ENUM_NAMES(rt::LightShadows, {{"None", 0}, {"Hard", 1}, {"Soft", 2}});
