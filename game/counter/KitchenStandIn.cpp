/*
 * Lets a round go on in a scene that has no working kitchen. PlaceIfEmpty puts a cook into the
 * open scene of the wanted type, Start launches its routine, and after a pause that routine stores
 * a plate in SushiContainer where one is due and asks StateManager to move on. MakePlate is static
 * and needs no cook: it draws toppings from the Neta table, writes them into a SushiPlateInfo and
 * has BuildPlateModel shape the plate from that record.
 */
#include "game/counter/KitchenStandIn.h"

#include "game/counter/PlateTally.h"
#include "game/counter/PrimitiveModel.h"
#include "game/data/SushiContainer.h"
#include "game/data/ScriptableAssetManager.h"
#include "game/events/EventManager.h"
#include "game/flow/StateManager.h"
#include "game/data/SushiPlateInfo.h"
#include "runtime/core/Application.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/scene/SceneManager.h"

namespace sushi {

using ST = AppConst::SceneType;

void KitchenStandIn::PlaceIfEmpty(ST type, int orderNeta) {
    const bool kitchen = type == ST::NigiriKitchenScene || type == ST::GunkanKitchenScene || type == ST::MakiKitchenScene;
    if (!kitchen && type != ST::NigiriAquariumScene && type != ST::CollectionsScene) return;
    // The option reaches kitchens only; the aquarium and the album get a cook just when they have
    // no root objects.
    const bool everyKitchen = kitchen && rt::CommandLine::Has(kOption);
    for (int i = 0; i < rt::SceneManager::sceneCount(); ++i) {
        rt::Scene* s = rt::SceneManager::GetSceneAt(i);
        if (!s || !s->isLoaded() || SceneStateLogicBase::SceneTypeOf(*s) != type) continue;
        if (s->rootCount() > 0 && !everyKitchen) continue;
        bool placed = false;
        for (rt::GameObject* root : s->roots()) {
            if (root->GetComponent<KitchenStandIn>()) placed = true;
            else root->SetActive(false);  // the real kitchen waits unseen while the stand-in cooks
        }
        // A cook is already at work here, so a repeated call adds no second one.
        if (placed) return;
        auto* go = rt::GameObject::Create("KitchenStandIn", s);
        // Cook reads the order only after its pause, so setting it right after AddComponent is
        // early enough.
        go->AddComponent<KitchenStandIn>()->orderNeta = orderNeta;
        rt::Log::Info("KitchenStandIn: a stand-in cooks order {} in {}", orderNeta, EnumName(type));
        return;
    }
}

void KitchenStandIn::Start() { StartRoutine(Cook()); }

rt::Routine KitchenStandIn::Cook() {
    co_await rt::Seconds(secondsToCook);
    auto* state = StateManager::Instance();
    if (SceneStateLogicBase::SceneTypeOf(this) == ST::CollectionsScene) {
        // The album would show the new entry; without it the entry is simply kept.
        EventManager::Instance()->TriggerEvent(AppConst::EVENT_ON_COLLECTION_MATCH_HANDLE_ENDED);
        state->Request(StateManager::SceneManagementAPI::PopScene, this);
        co_return;
    }
    if (SceneStateLogicBase::SceneTypeOf(this) != ST::NigiriAquariumScene)
        SushiContainer::Instance()->AddSushi(MakePlate(orderNeta, orderedShare));
    state->Request(StateManager::SceneManagementAPI::GoToNextScene, this);
}

rt::GameObject* KitchenStandIn::MakePlate(int orderNeta, float orderedShare) {
    // The thousands of an id name its kitchen: order 2005 gives 2005 / 1000 = 2. Without an order,
    // a kitchen from 1 to 3 is drawn.
    const int kitchen = orderNeta > 0 ? orderNeta / 1000 : rt::Random::Range(1, 4);
    int neta = orderNeta;
    // Now and then the cook gets it wrong, so every kind of reaction turns up.
    if (neta <= 0 || rt::Random::value() >= orderedShare) {
        // Sometimes the strong stuff on purpose: the toppings that knock a customer out.
        const bool strong = rt::Random::value() < 0.35f;
        std::vector<int> candidates;
        for (const auto& row : ScriptableAssetManager::Instance()->Neta().dataArray)
            if (row.id / 1000 == kitchen && (!strong || (row.faintamount > 0 && row.hotamount == 0)))
                candidates.push_back(row.id);
        // With no matching row the order stays as it was. The draw may also land on the ordered
        // topping again; the extras below that require neta to differ from the order are then
        // skipped.
        if (!candidates.empty()) neta = candidates[static_cast<size_t>(rt::Random::Range(0, static_cast<int>(candidates.size())))];
    }
    auto* plate = rt::GameObject::Create("Plate");
    plate->AddComponent<StandInPlate>();
    auto* info = plate->AddComponent<SushiPlateInfo>();
    info->kitchenType = static_cast<AppConst::KitchenType>(std::clamp(kitchen, 1, 3));
    std::map<int, int> pieces;
    pieces[neta] = rt::Random::Range(1, 4);
    // Turns a helping of 1 to 3 pieces into 4 to 6.
    if (rt::Random::value() < 0.2f) pieces[neta] += 3;  // a generous helping
    for (const auto& row : ScriptableAssetManager::Instance()->Neta().dataArray)
        if (row.id == neta && neta != orderNeta && row.faintamount > 0 && rt::Random::value() < 0.5f)
            pieces[neta] = row.faintamount;  // enough of the strong stuff to knock a customer out
    info->sushiHeight = rt::Random::value() < 0.15f ? 7.0f : rt::Random::Range(1.0f, 3.0f);
    // A heavy hand with the wasabi, now and then: hot, or too hot to bear.
    if (neta != orderNeta && rt::Random::value() < 0.5f)
        for (const auto& row : ScriptableAssetManager::Instance()->Neta().dataArray)
            if (row.id / 1000 == kitchen && row.name == "Wasabi") {
                // Assigned rather than added: if this row is also the drawn topping, its earlier
                // count is replaced.
                pieces[row.id] = rt::Random::Range(row.hotamount, row.faintamount + 2);
                break;
            }
    // The record has to be filled before the model is built, since BuildPlateModel reads the
    // kitchen and the counts from it.
    info->netaAndCount = pieces;
    BuildPlateModel(*plate, *info);
    return plate;
}

RT_REGISTER_COMPONENT(KitchenStandIn);

}  // namespace sushi
