#pragma once
#include "game/util/BehaviourEx.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"
#include "runtime/particles/ParticleSolver.h"
#include "runtime/render/Camera.h"

namespace sushi {

// The slice holder beside the turntable: one slice waits in it at a time, and the next is ready
// a second after the player lets the last one go. There is no limit on how many are handed out.
class NigiriNetaSpawner : public BehaviourEx {
public:
    rt::Ref<rt::ParticleSolver> solver;            // serialized
    rt::Ref<rt::GameObject> netaTemplate;          // serialized as "template"
    rt::Vec3 initialLocalPosition{0, 0, 0};        // serialized
    rt::Vec3 initialLocalPositionOffset{0, 0, 0};  // serialized; the kitchen sets it per fish
    rt::Ref<rt::Camera> targetCamera;              // serialized: handed to each slice's dragger
    rt::Ref<rt::Transform> netaLocator;            // serialized: where a slice waits
    int basePhase = 2;                             // serialized: collision group of the first slice
    int maxInstances = 15;                         // serialized; not a limit
    float spawnDelay = 0.3f;                       // serialized; not read
    int phase = 0;                                 // serialized: slices handed out so far
    int instances = 0;                             // serialized
    float timeFromLastSpawn = 0;                   // serialized

    static void Describe(rt::Fields<NigiriNetaSpawner>& f) {
        f.Field("solver", &NigiriNetaSpawner::solver)
            .Field("template", &NigiriNetaSpawner::netaTemplate)
            .Field("initialLocalPosition", &NigiriNetaSpawner::initialLocalPosition)
            .Field("initialLocalPositionOffset", &NigiriNetaSpawner::initialLocalPositionOffset)
            .Field("targetCamera", &NigiriNetaSpawner::targetCamera)
            .Field("netaLocator", &NigiriNetaSpawner::netaLocator)
            .Field("basePhase", &NigiriNetaSpawner::basePhase)
            .Field("maxInstances", &NigiriNetaSpawner::maxInstances)
            .Field("spawnDelay", &NigiriNetaSpawner::spawnDelay)
            .Field("phase", &NigiriNetaSpawner::phase)
            .Field("instances", &NigiriNetaSpawner::instances)
            .Field("timeFromLastSpawn", &NigiriNetaSpawner::timeFromLastSpawn);
    }

    static inline const std::string BOOL_NAME_HIDDEN = "Hidden";
    static inline const std::string BOOL_NAME_NETA_GRABBED = "NetaGrabbed";

    // A slice in `delay` seconds, unless one already waits in the holder or one is on its way.
    void Spawn(float delay);
    // Hands out a slice now; null without a template or holder.
    rt::GameObject* ExecSpawn();
    // A spawn that runs at once finishes inside StartRoutine, before its handle is kept.
    bool IsSpawnPending() const { return _createNetaCoroutine && IsRoutineRunning(_createNetaCoroutine); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void OnRequestSpawning();
    void OnNetaTaken();
    rt::Routine SpawnAfter(float delay);
    void SetHolderBool(const std::string& name, bool value);

    rt::Ref<rt::Animator> _netaLocatorAnimator;
    rt::RoutineHandle _createNetaCoroutine;
};

}  // namespace sushi
