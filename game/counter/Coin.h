#pragma once
#include <functional>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/physics/Rigidbody.h"

namespace sushi {

// One flying coin of the shower; pooled, so it can go back to where it was made.
class Coin : public rt::Behaviour {
public:
    enum class CoinType : int { One = 1, Ten = 10 };  // the value is the coin's worth

    CoinType coinType = CoinType::One;  // serialized

    static void Describe(rt::Fields<Coin>& f) { f.Field("coinType", &Coin::coinType); }

    // The rise of a shower with nowhere on screen to land.
    static constexpr rt::Vec3 kDefaultRise{0, 90, 4};

    // Rises with a sideways swing and a spin; `onComplete` when it has arrived.
    void StartMovingUp(float duration, std::function<void()> onComplete) {
        StartMovingBy(kDefaultRise, duration, std::move(onComplete));
    }
    // The same flight over `rise` (world space); the swing keeps its share of the rise.
    void StartMovingBy(const rt::Vec3& rise, float duration, std::function<void()> onComplete);
    // Back to where it was made, still, with nothing moving it.
    void Reset();

protected:
    void Awake() override;

private:
    rt::Ref<rt::Rigidbody> _rigidbody;
    rt::Vec3 _initialLocalPosition{0, 0, 0};
    rt::Quat _initialLocalRotation{1, 0, 0, 0};
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::Coin::CoinType, {{"One", 1}, {"Ten", 10}});
