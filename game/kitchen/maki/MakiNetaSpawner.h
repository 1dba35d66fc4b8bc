#pragma once
#include <map>
#include <memory>
#include <vector>

#include "game/audio/SEPlayer.h"
#include "game/data/SushiConfig.h"
#include "game/events/EventObject.h"
#include "game/kitchen/maki/MakiNetaConfig.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Bounds.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"

namespace rt {
class Texture2D;
}

namespace sushi {

class MakiNeta;

// Drops pieces of the chosen filling onto the rice sheet, at most 60 a visit; while the mat
// rolls it sweeps loose pieces toward the roll, packs the pieces that landed into the roll as a
// spiral, and settles them when the mat opens again.
class MakiNetaSpawner : public rt::Behaviour {
public:
    using MakiNetaType = SushiConfig::MakiNetaType;

    std::vector<rt::Ref<MakiNetaConfig>> netaConfigs;  // serialized: the menu's items in order
    rt::Ref<rt::Transform> netaContainer;              // serialized: pieces on the rice
    rt::Ref<rt::Transform> creationPoint;              // serialized
    rt::Ref<rt::AudioSource> _seAudioSource;           // serialized as "seAudioSource"

    static void Describe(rt::Fields<MakiNetaSpawner>& f) {
        f.Field("netaConfigs", &MakiNetaSpawner::netaConfigs)
            .Field("netaContainer", &MakiNetaSpawner::netaContainer)
            .Field("creationPoint", &MakiNetaSpawner::creationPoint)
            .Field("seAudioSource", &MakiNetaSpawner::_seAudioSource);
    }

    static constexpr int _maxNumberOfNeta = 60;
    // The spiral's rows run from x = -4 to x = 4.
    static constexpr float kRowLength = 8;
    static constexpr float kRingSpacing = 1.05f;
    static constexpr float kRowJitter = 0.2f;
    static constexpr float kMaxSingleNetaLength = 8;
    // The smallest spiral radius, as a share of the first piece's size: a piece about as tall
    // as it is deep over pi would otherwise give a radius near 0 and a ring angle without bound.
    static constexpr float kMinRadiusShare = 0.1f;

    // Drops one piece of the selected filling; false when none could be dropped.
    bool Spawn();
    bool IsNetaOnSyari() const { return OnSyariNetaCount() > 0; }
    bool IsGetMaxNumberOfSpawnedNeta() const { return NetaCount() >= _maxNumberOfNeta; }
    bool IsPhotoNetaCreated() const;
    int NetaCount() const { return static_cast<int>(_createdList.size()); }
    int OnSyariNetaCount() const;
    // Every piece dropped this visit, in drop order.
    const std::vector<rt::Ref<rt::GameObject>>& CreatedList() const { return _createdList; }
    // The config of a type; null when the menu has none.
    const MakiNetaConfig* ConfigOf(MakiNetaType type) const;

    // Rolling: every frame while the mat closes (its world bounds), once when it is closed, once
    // when it opens.
    void OnRollingUp(const rt::Bounds& makisuBounds);
    void OnRollStart();
    void OnRollEnd();

    // The sweep's velocity for a piece at `p` (world) under a mat whose lower z edge is `minZ`;
    // zero when the piece is left alone.
    static rt::Vec3 SweepVelocity(const rt::Vec3& p, float minZ);
    // Lays the pieces (sorted) into rows along x, the rows on a spiral about the roll's axis;
    // empties the list and returns the box of all pieces, local to their container.
    static rt::Bounds LayoutMakiNeta(std::vector<MakiNeta*>& list);
    // Orders pieces by the area of their cross-section across the roll, smallest first.
    static void SortByCrossSection(std::vector<MakiNeta*>& list);
    // Fits the pieces' box `neta` into the body's box `body`: squeezes the container when they
    // stick out, thins a large body they fill less than half of.
    static void FitIntoBody(rt::Transform* bodyTransform, rt::Transform* container, const rt::Bounds& body,
                            const rt::Bounds& neta, bool large);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnPhotoNetaTextureUpdated(const EventObject& payload);
    void UpdatePhotoNetaTexture(rt::Texture2D* texture);

    std::vector<rt::Ref<rt::GameObject>> _createdList;
    std::map<MakiNetaType, rt::Ref<MakiNetaConfig>> _configList;
    std::unique_ptr<SEPlayer> _sePlayer;
};

}  // namespace sushi
