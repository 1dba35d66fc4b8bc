#pragma once
#include <memory>

#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/render/Material.h"

namespace sushi {

// The colour of one part of a fish model: gives the part's renderer a material of its own in
// that colour when it wakes (a material set in the file wins).
class AquariumFishSkin : public rt::Component {
public:
    rt::Color color{1, 1, 1, 1};  // serialized
    float gloss = 0.5f;           // serialized

    static void Describe(rt::Fields<AquariumFishSkin>& f) {
        f.Field("color", &AquariumFishSkin::color).Field("gloss", &AquariumFishSkin::gloss);
    }

    rt::Material* material() const { return _material.get(); }

protected:
    void Awake() override;

private:
    std::unique_ptr<rt::Material> _material;
};

}  // namespace sushi
