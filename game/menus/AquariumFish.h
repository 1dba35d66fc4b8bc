#pragma once
#include <vector>

#include "game/data/SushiConfig.h"
#include "game/util/BehaviourEx.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Renderer.h"

namespace sushi {

// One fish of the aquarium: it circles the tank's vertical axis inside its depth band, drifts
// up and down, swerves round other fish, or keeps its place behind a leader. A caught fish
// leaps out of the water and comes back a little later on the far side of the tank.
class AquariumFish : public BehaviourEx {
public:
    using NetaType = SushiConfig::NigiriNetaType;
    enum class SwimDirection : int { None = 0, Clockwise = 1, Anticlockwise = -1 };
    enum class VerticalDirection : int { Up = 1, Down = -1 };

    NetaType netaType = NetaType::None;                    // serialized
    float speed = 5;                                       // serialized
    float maxVerticalAccel = 0.001f;                       // serialized
    float orbitRadius = 1;                                 // serialized
    float maxOrbitRadiusOffset = 0;                        // serialized
    float minOrbitRadiusOffset = 0;                        // serialized
    float waterDepth1 = 0;                                 // serialized
    float waterDepth2 = 0;                                 // serialized
    SwimDirection fixedSwimDirection = SwimDirection::None;  // serialized
    rt::Vec3 scaleOnSwimDirectionChanged{1, 1, 1};         // serialized
    int instances = 3;                                     // serialized
    int followers = 0;                                     // serialized
    bool resetFollowerConstrain = true;                    // serialized
    bool followingMode = false;                            // serialized
    rt::Ref<rt::Transform> targetToFollow;                 // serialized
    float followingZeal = 1;                               // serialized
    rt::Vec3 targetOffset{0, 0, 0};                        // serialized

    static void Describe(rt::Fields<AquariumFish>& f) {
        f.Field("netaType", &AquariumFish::netaType)
            .Field("speed", &AquariumFish::speed)
            .Field("maxVerticalAccel", &AquariumFish::maxVerticalAccel)
            .Field("orbitRadius", &AquariumFish::orbitRadius)
            .Field("maxOrbitRadiusOffset", &AquariumFish::maxOrbitRadiusOffset)
            .Field("minOrbitRadiusOffset", &AquariumFish::minOrbitRadiusOffset)
            .Field("waterDepth1", &AquariumFish::waterDepth1)
            .Field("waterDepth2", &AquariumFish::waterDepth2)
            .Field("fixedSwimDirection", &AquariumFish::fixedSwimDirection)
            .Field("scaleOnSwimDirectionChanged", &AquariumFish::scaleOnSwimDirectionChanged)
            .Field("instances", &AquariumFish::instances)
            .Field("followers", &AquariumFish::followers)
            .Field("resetFollowerConstrain", &AquariumFish::resetFollowerConstrain)
            .Field("followingMode", &AquariumFish::followingMode)
            .Field("targetToFollow", &AquariumFish::targetToFollow)
            .Field("followingZeal", &AquariumFish::followingZeal)
            .Field("targetOffset", &AquariumFish::targetOffset);
    }

    // Set by the provider.
    float WaterDepth = 0;
    float WaterDepthZeroPoint = 0;
    bool RestrictOrbitRange = false;
    float MinOrbitAngle = 0;
    float MaxOrbitAngle = 360;

    static constexpr int kThinningCount = 10;
    static constexpr float kAvoidRayLength = 20;
    static constexpr float kReleaseSeconds = 3;

    void OnCaught();
    bool IsCaught() const { return _isCaught; }

    void SetSwimDirection(SwimDirection direction);
    SwimDirection CurrentSwimDirection() const { return _currentSwimDirection; }
    VerticalDirection CurrentVerticalDirection() const { return _verticalDirection; }
    float CurrentOrbitRadius() const { return _currentOrbitRadius; }
    float MinLocalPositionY() const { return _minLocalPositionY; }
    float MaxLocalPositionY() const { return _maxLocalPositionY; }
    // Frames this fish steered since it started (for checks of the thinning).
    int SteeredFrames() const { return _steeredFrames; }

    // The rules of a swim step, as plain functions of their inputs.
    // The depth band (min, max) in the tank's space.
    static std::pair<float, float> DepthBand(float zeroPoint, float depth, float fraction1, float fraction2);
    // Where one orbit step leads from local position p.
    static rt::Vec3 OrbitGoal(const rt::Vec3& p, float radius, float speed, SwimDirection direction);
    // The orbit angle of p about the vertical axis in degrees, 0 to 360 from the x axis.
    static float OrbitAngle(const rt::Vec3& p);
    // True when a fish at that angle must turn back at the limits of its range.
    static bool ReachesRangeLimit(float angle, SwimDirection direction, float minAngle, float maxAngle);
    // v moved toward `wanted` by the fraction t (clamped to [0, 1]).
    static rt::Vec3 Approach(const rt::Vec3& v, const rt::Vec3& wanted, float t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool IsVisible();
    bool ShouldSteer();
    void Swim(bool thinned);
    void Follow();
    void TurnToward(rt::Vec3 velocity, float dt);
    rt::Routine BlinkForever();
    rt::Routine ReverseFromTimeToTime();
    rt::Routine ReleaseAfterCatch();

    SwimDirection _currentSwimDirection = SwimDirection::None;
    VerticalDirection _verticalDirection = VerticalDirection::Up;
    rt::Ref<rt::Animator> _animator;
    float _currentOrbitRadius = 1;
    float _minLocalPositionY = 0;
    float _maxLocalPositionY = 0;
    float _verticalAccel = 0;
    bool _isCaught = false;
    rt::Vec3 _caughtLocalPosition{0, 0, 0};
    rt::Ref<rt::Collider> _collider;
    rt::Ref<rt::Rigidbody> _rigidbody;
    float _initialSpeed = 0;
    float _initialMass = 1;
    int _thinningCount = kThinningCount;
    int _callCount = 0;
    int _steeredFrames = 0;
    rt::Ref<rt::Renderer> _renderer;
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::AquariumFish::SwimDirection, {{"None", 0}, {"Clockwise", 1}, {"Anticlockwise", -1}});
RT_ENUM_NAMES(sushi::AquariumFish::VerticalDirection, {{"Up", 1}, {"Down", -1}});
