#pragma once
#include <map>
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"
#include "runtime/particles/ParticleSystem.h"

namespace sushi {

// Replaces effect particles that have nearly come to rest, or are about to expire, by real
// pieces made from templates, so that they can be counted, attached and carried away.
class ParticleToMeshConverter : public rt::Behaviour {
public:
    std::vector<rt::Ref<rt::GameObject>> netaPrefabs;  // serialized
    rt::Ref<rt::Transform> meshObjectParent;           // serialized

    static void Describe(rt::Fields<ParticleToMeshConverter>& f) {
        f.Field("netaPrefabs", &ParticleToMeshConverter::netaPrefabs)
            .Field("meshObjectParent", &ParticleToMeshConverter::meshObjectParent);
    }

    static constexpr float kExpiringLifetime = 0.1f;
    // Remaining life at or below this share of its start, and slower than 1 m/s: it has settled.
    static constexpr float kSettledLifetimeShare = 0.5f;
    static bool ShouldConvert(const rt::Particle& p);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    virtual void OnParticleConverted(rt::GameObject* meshObject) { (void)meshObject; }
    // Whether one more particle may become a piece now; the limit of a topping says no.
    virtual bool CanConvert() const { return true; }
    // The piece for one particle (at `position`, turned by `rotation`, both in the world), or
    // null when there is nothing to make it from.
    virtual rt::GameObject* Spawn(const rt::Particle& particle, const rt::Vec3& position, const rt::Quat& rotation);

private:
    std::vector<rt::Ref<rt::ParticleSystem>> _particleSystems;
    std::map<const rt::ParticleSystem*, std::vector<rt::Particle>> _particleDictionary;
};

}  // namespace sushi
