#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

namespace sushi {

// The coin balance on the counter; counts up coin by coin while a shower runs.
class CoinDisplay : public rt::Behaviour {
public:
    rt::Ref<rt::Text> coinNumber;        // serialized
    rt::Ref<rt::RectTransform> coinIcon;  // serialized; where the shower's coins land; may be absent

    static void Describe(rt::Fields<CoinDisplay>& f) {
        f.Field("coinNumber", &CoinDisplay::coinNumber).Field("coinIcon", &CoinDisplay::coinIcon);
    }

    void UpdateCoinText(long long amountOfCoins);
    // A coin has landed: the count goes up and the icon gives a small kick.
    void OnCoinLanded(long long amountOfCoins);
    // Where a flying coin aims, in screen pixels; false when there is nothing on screen to aim at.
    bool LandingPoint(rt::Vec2& screen) const;
    const std::string& shownText() const { return _shown; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr float kLandingKick = 1.18f;
    static constexpr float kLandingKickSeconds = 0.18f;
    void OnCoinChanged();
    std::string _shown;
};

}  // namespace sushi
