#pragma once
#include <map>
#include <vector>

#include "game/counter/Coin.h"
#include "game/counter/CoinDisplay.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"

namespace sushi {

// Turns a payment into one-coins and ten-coins that fly up to the balance, which counts up as
// each lands; when the shower is over the whole payment is saved to the balance.
class CoinGenerator : public rt::Behaviour {
public:
    rt::Ref<rt::GameObject> tenCoinPrefab;   // serialized
    rt::Ref<rt::GameObject> oneCoinPrefab;   // serialized
    rt::Ref<rt::AudioSource> seAudioSource;  // serialized
    rt::Ref<CoinDisplay> coinDisplay;        // serialized
    float maxTotalDuration = 5;              // serialized
    bool debugGenerateOnStart = false;       // serialized; authoring only
    int debugGenerateAmount = 0;             // serialized; authoring only

    static constexpr float kCoinAnimationDuration = 0.8f;
    static constexpr float kMinCreateInterval = 1.0f / 60.0f;
    static constexpr float kMaxCoinsAtFullSpeed = 250;
    // A shower whose coins do not arrive still ends (and pays) after this much real time.
    static constexpr double kTimeLimitSeconds = 30.0;

    static void Describe(rt::Fields<CoinGenerator>& f) {
        f.Field("tenCoinPrefab", &CoinGenerator::tenCoinPrefab)
            .Field("oneCoinPrefab", &CoinGenerator::oneCoinPrefab)
            .Field("seAudioSource", &CoinGenerator::seAudioSource)
            .Field("coinDisplay", &CoinGenerator::coinDisplay)
            .Field("maxTotalDuration", &CoinGenerator::maxTotalDuration)
            .Field("debugGenerateOnStart", &CoinGenerator::debugGenerateOnStart)
            .Field("debugGenerateAmount", &CoinGenerator::debugGenerateAmount);
    }

    // Ignored (and logged) while a shower runs: one payment at a time.
    void GenerateCoinOfAmount(int amountValue);
    bool IsGenerating() const { return _isGenerating; }
    float createInterval() const { return _createInterval; }
    int showers() const { return _showers; }
    long long shownAmount() const { return _tempAmountValue; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    rt::Routine Shower(std::vector<Coin::CoinType> coins, int generation);
    void CreateCoin(Coin::CoinType type, int generation);
    void OnCoinArrived(Coin* coin, int generation);
    // From `from` to the coin box as the main camera sees it, at the coin's own depth.
    rt::Vec3 RiseFrom(const rt::Vec3& from) const;
    void Finish();

    float _createInterval = kMinCreateInterval;
    std::map<Coin::CoinType, std::vector<rt::Ref<Coin>>> _coinPools;
    bool _isGenerating = false;
    long long _tempAmountValue = 0;
    int _amountValue = 0;
    int _doneCoinCount = 0;
    int _generation = 0;  // which shower a flying coin belongs to
    int _showers = 0;
};

}  // namespace sushi
