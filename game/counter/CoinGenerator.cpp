/*
 * A payment is split into ones and tens that a routine launches one after another; each arrival
 * raises a running total on the display, while the payment itself goes to CoinManager in one piece
 * through Finish. Coins that never land therefore cost nothing. _isGenerating is held from
 * acceptance to Finish and turns a second payment away, and the generation number carried by each
 * coin tells its arrival whether its shower is still the current one.
 */
#include "game/counter/CoinGenerator.h"

#include <algorithm>

#include "game/app/AppConst.h"
#include "game/data/CoinManager.h"
#include "game/events/EventManager.h"
#include "game/util/Utils.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/render/Camera.h"

namespace sushi {

void CoinGenerator::Awake() {
    // The flight time of the last coin is taken off before the rest is shared out: 5 seconds give
    // (5 - 0.8) / 250 = 0.0168, while 3 give 0.0088, which is raised to 1/60.
    _createInterval = std::max((maxTotalDuration - kCoinAnimationDuration) / kMaxCoinsAtFullSpeed, kMinCreateInterval);
}

// Its routine stops with it: the payment in flight is saved rather than lost.
void CoinGenerator::OnDisable() {
    if (!_isGenerating) return;
    rt::Log::Warning("CoinGenerator: switched off during a shower; {} coins are saved now", _amountValue);
    ++_generation;
    Finish();
}

void CoinGenerator::OnDestroy() {
    tenCoinPrefab.reset();
    oneCoinPrefab.reset();
    _coinPools.clear();
}

void CoinGenerator::GenerateCoinOfAmount(int amountValue) {
    if (_isGenerating) {
        rt::Log::Error("CoinGenerator: a payment of {} came while a shower runs; ignored", amountValue);
        return;
    }
    _isGenerating = true;
    ++_showers;
    ++_generation;
    _amountValue = amountValue;
    _tempAmountValue = CoinManager::Instance()->Get();
    _doneCoinCount = 0;

    std::vector<Coin::CoinType> coins;
    // 37 makes seven ones and three tens. A zero or negative amount makes no coins, and the
    // routine then runs on to Finish with nothing to wait for.
    const int amount = std::max(amountValue, 0);
    coins.insert(coins.end(), static_cast<size_t>(amount % 10), Coin::CoinType::One);
    coins.insert(coins.end(), static_cast<size_t>(amount / 10), Coin::CoinType::Ten);
    Utils::Shuffle(coins);
    if (!StartRoutine(Shower(std::move(coins), _generation))) {
        // Switched off: no coins fly, but the customer's payment is never lost.
        rt::Log::Warning("CoinGenerator: {} is not active; {} coins are paid without a shower", gameObject()->name(),
                         amountValue);
        Finish();
    }
}

// The coins come by value because the routine's frame must own them while it is suspended.
rt::Routine CoinGenerator::Shower(std::vector<Coin::CoinType> coins, int generation) {
    if (auto* se = seAudioSource.get(); se && se->clip) se->Play();
    const double started = rt::Time::unscaledTimeAsDouble();
    auto overTime = [started] { return rt::Time::unscaledTimeAsDouble() - started > kTimeLimitSeconds; };
    for (Coin::CoinType type : coins) {
        CreateCoin(type, generation);
        co_await rt::Seconds(_createInterval);
        // Coins not yet launched are dropped here, and the wait below ends at once. 20000 makes
        // 2000 tens, which at 1/60 second or more each need over 33 seconds, yet Finish still
        // saves the full amount.
        if (overTime()) break;
    }
    const int total = static_cast<int>(coins.size());
    co_await rt::Until([this, total, overTime] { return _doneCoinCount >= total || overTime(); });
    if (overTime() && _doneCoinCount < total)
        rt::Log::Warning("CoinGenerator: {} of {} coins arrived in time; the shower ends", _doneCoinCount, total);
    Finish();
}

void CoinGenerator::Finish() {
    CoinManager::Instance()->Save(_amountValue);
    // Lowered before the event, so a listener can start the next payment from inside it.
    _isGenerating = false;
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_ON_COINS_COLLECTED);
}

void CoinGenerator::CreateCoin(Coin::CoinType type, int generation) {
    Coin* coin = nullptr;
    auto& pool = _coinPools[type];
    // Coins destroyed while pooled are dropped first, so the front entry taken below is a live
    // one.
    std::erase_if(pool, [](const rt::Ref<Coin>& c) { return !c; });
    if (!pool.empty()) {
        coin = pool.front().get();
        pool.erase(pool.begin());
    } else {
        rt::GameObject* original = (type == Coin::CoinType::Ten ? tenCoinPrefab : oneCoinPrefab).get();
        if (original)
            if (rt::GameObject* made = rt::Instantiate(original, transform())) coin = made->GetComponent<Coin>();
    }
    if (!coin) {
        // Nothing to show, yet the coin still counts.
        rt::Log::Warning("CoinGenerator: no coin template for {}; counted without flying", static_cast<int>(type));
        _tempAmountValue += static_cast<int>(type);
        if (auto* display = coinDisplay.get()) display->UpdateCoinText(_tempAmountValue);
        // Without this the shower would wait until the time limit for a coin that never comes.
        ++_doneCoinCount;
        return;
    }
    coin->coinType = type;
    coin->gameObject()->SetActive(true);
    // The flight outlasts this call, so the callback holds Refs and does nothing if either object
    // is gone by then.
    rt::Ref<CoinGenerator> self(this);
    rt::Ref<Coin> flying(coin);
    coin->StartMovingBy(RiseFrom(coin->transform()->position()), kCoinAnimationDuration, [self, flying, generation] {
        if (auto* g = self.get())
            if (auto* c = flying.get()) g->OnCoinArrived(c, generation);
    });
}

void CoinGenerator::OnCoinArrived(Coin* coin, int generation) {
    // A coin of a shower that has ended goes home without touching the current one.
    if (generation == _generation && _isGenerating) {
        _tempAmountValue += static_cast<int>(coin->coinType);
        if (auto* display = coinDisplay.get()) display->OnCoinLanded(_tempAmountValue);
        ++_doneCoinCount;
    }
    coin->Reset();
    coin->gameObject()->SetActive(false);
    _coinPools[coin->coinType].emplace_back(coin);
}

rt::Vec3 CoinGenerator::RiseFrom(const rt::Vec3& from) const {
    rt::Vec2 box;
    const CoinDisplay* display = coinDisplay.get();
    const rt::Camera* camera = rt::Camera::main();
    if (!display || !camera || !display->LandingPoint(box)) return Coin::kDefaultRise;
    const float depth = camera->WorldToViewportPoint(from).z;
    if (depth <= camera->nearClipPlane) return Coin::kDefaultRise;
    // A displacement is wanted, not a point: a coin at (0, 1, 5) aiming at (2, 4, 5) rises by (2,
    // 3, 0).
    return camera->ScreenToWorldPoint(rt::Vec3(box, depth)) - from;
}

RT_REGISTER_COMPONENT(CoinGenerator);

}  // namespace sushi
