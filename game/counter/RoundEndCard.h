#pragma once
#include <string>

#include "game/counter/CounterSceneManager.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/ui/Text.h"

namespace sushi {

// The card the round ends on: customers served, how they reacted and the coins the round earned,
// read from the scene manager's own record of the round, over the replay button.
class RoundEndCard : public rt::Behaviour {
public:
    rt::Ref<CounterSceneManager> sceneManager;  // serialized
    rt::Ref<rt::GameObject> card;               // serialized; hidden until the ending's last lap
    rt::Ref<rt::Text> servedText;               // serialized
    rt::Ref<rt::Text> reactionsText;            // serialized
    rt::Ref<rt::Text> coinsText;                // serialized

    static void Describe(rt::Fields<RoundEndCard>& f) {
        f.Field("sceneManager", &RoundEndCard::sceneManager)
            .Field("card", &RoundEndCard::card)
            .Field("servedText", &RoundEndCard::servedText)
            .Field("reactionsText", &RoundEndCard::reactionsText)
            .Field("coinsText", &RoundEndCard::coinsText);
    }

    void Show();
    bool IsShown() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr float kPopSeconds = 0.35f;
};

}  // namespace sushi
