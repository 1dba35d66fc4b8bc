/*
 * Makes one decoration object for each accepted hit. Place picks a template at random, turns it to
 * the touched surface, applies the optional tint, scale and alpha, and then tells the base which
 * object it made.
 */
#include "game/kitchen/maki/MakiDecoMeshBrush.h"

#include "game/kitchen/maki/MakiDeco.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Random.h"
#include "runtime/physics/Collider.h"
#include "runtime/render/Material.h"
#include "runtime/render/Renderer.h"

namespace sushi {

rt::Quat MakiDecoMeshBrush::PlacedRotation(const rt::Quat& own, float y, const rt::Vec3& normal) {
    // With an unrotated template, y = 1 gives (w 1, y 1), normalized to 0.707 each: a turn of 90
    // degrees. The range -1 to 1 therefore covers -90 to 90 degrees.
    rt::Quat turned = own;
    turned.y = y;
    // Replacing one part leaves a quaternion of another length; only a unit one is a rotation.
    const float length = glm::length(turned);
    turned = length > 1e-6f ? turned / length : rt::Quat(1, 0, 0, 0);
    // The yaw applies first, then the tilt. An upright template's up is unchanged by the yaw, so
    // the tilt brings it onto the normal.
    return rt::math::FromToRotation(own * rt::math::Up(), normal) * turned;
}

rt::GameObject* MakiDecoMeshBrush::Place(const rt::RaycastHit& hit) {
    if (brushPrefabs.empty()) return nullptr;
    const size_t n = brushPrefabs.size();
    const size_t pick = n >= 2 ? static_cast<size_t>(rt::Random::Range(0, static_cast<int>(n))) : 0;
    const rt::GameObject* prefab = brushPrefabs[pick].get();
    if (!prefab) return nullptr;
    const float yaw = rt::Random::Range(-1.0f, 1.0f);
    const rt::Quat rotation = PlacedRotation(prefab->transform()->rotation(), yaw, hit.normal);
    rt::GameObject* made = rt::Instantiate(prefab, hit.point, rotation, brushParent.get());
    if (auto* deco = made->GetComponent<MakiDeco>()) deco->decoType = decoType;
    // The random scale and alpha also depend on this flag; without it the template's look is kept.
    if (UseBrashColor) {
        rt::Renderer* renderer = made->GetComponentInChildren<rt::Renderer>();
        rt::Material* material = renderer ? renderer->material() : nullptr;
        if (material) material->SetColor("_EmissionColor", BrashColor);
        if (isScaleRandomized) {
            const float scale = rt::Random::Range(0.2f, 1.2f);
            made->transform()->set_localScale(made->transform()->localScale() * scale);
        }
        if (isAlphaRandomized && material) {
            rt::Color c = material->color();
            const float alpha = rt::Random::Range(0.5f, 1.0f);
            // Multiplied, not replaced: a template alpha of 0.8 drawn with 0.5 gives 0.4.
            c.a *= alpha;
            material->set_color(c);
        }
    }
    // Keeps a held finger from stacking the next object onto this one.
    RememberLastDecoCollider(made);
    if (SEPlayer* se = SE()) se->PlaySEContinuously(kSoundInterval);
    return made;
}

RT_REGISTER_COMPONENT(MakiDecoMeshBrush);

}  // namespace sushi
