#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/ui/Text.h"

namespace sushi {

// The coin balance on the counter; counts up coin by coin while a shower runs.
class CoinDisplay : public rt::Behaviour {
public:
    rt::Ref<rt::Text> coinNumber;  // serialized

    static void Describe(rt::Fields<CoinDisplay>& f) { f.Field("coinNumber", &CoinDisplay::coinNumber); }

    void UpdateCoinText(long long amountOfCoins);
    const std::string& shownText() const { return _shown; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCoinChanged();
    std::string _shown;
};

}  // namespace sushi
