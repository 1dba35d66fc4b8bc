/*
 * Loads the baked test kitchen into a fresh world and follows its sushi from loose pieces to a
 * finished plate. The fixture registers the archive, sets a provider that builds scenes from it,
 * waits until the rice exists and then starts a kitchen visit on the shared NigiriManager. The
 * first test lets physics settle the pieces and then turns the turntable. The second waits for the
 * same settled state, presses done through the handler and checks the plate, its record and the
 * container.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/SushiContainer.h"
#include "game/kitchen/base/KitchenBaseUIHandler.h"
#include "game/data/SushiPlateInfo.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/kitchen/physics/AutoRotation.h"
#include "game/kitchen/physics/KitchenImmobilizers.h"
#include "runtime/content/Archive.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/ArchiveScenes.h"
#include "runtime/scenefile/SceneFile.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

constexpr const char* kArchive = "gunkan_scene";

// The test kitchen as the game would open it: its archive from the baked content, its scene
// file built through the scene loader.
class TestKitchen : public ::testing::Test {
protected:
    void SetUp() override {
        auto archive = rt::Archive::OpenFile(rt::ContentPaths::BakedContentDir() / rt::ContentPaths::kPlatformFolder / kArchive, kArchive);
        ASSERT_TRUE(archive) << "the baked kitchen archive";
        rt::ArchiveScenes::Add(archive);
        // The provider looks the archive up by name on each call and answers with an empty builder
        // when the source, the scene entry or its bytes cannot be had. The wait for the rice below
        // then fails instead of the load going unnoticed.
        world.engine().Scenes().SetProvider([](const std::string& name) -> rt::SceneBuilder {
            auto* source = dynamic_cast<rt::ArchiveAssetSource*>(rt::ArchiveScenes::SourceOf(kArchive));
            if (!source) return {};
            auto entry = source->archive()->SceneEntry(name);
            if (!entry) return {};
            auto bytes = source->archive()->Read(*entry);
            if (!bytes) return {};
            return rt::FromSceneFile(std::move(*bytes), std::string(kArchive) + "/" + *entry, *source);
        });
        rt::SceneManager::LoadSceneAsync("TestKitchen", rt::LoadSceneMode::Single);
        ASSERT_TRUE(world.RunUntil([] { return Find("Syari") != nullptr; }, 30))
            << (world.log().Lines().empty() ? "" : world.log().Lines().back().text);
        rice = Find("Syari");
        turntable = Find("Turntable");
        // A visit before this one left its counts and height behind.
        NigiriManager::Instance()->AddNetaCount(1001, 2);
        // Measuring stores a height that later calls would get back, just as the count above stays
        // in the counter. Starting the visit has to drop both: a count left over would show in the
        // plate's record as 1001 with 2 beside the 1003 entry.
        NigiriManager::Instance()->GetMaxSushiHeight({rice->gameObject()});
        KitchenBaseUIHandler::StartKitchenVisit(*NigiriManager::Instance(), rice, turntable);
    }

    // Returns the first transform whose object has that name, or null, so it also serves as the
    // test for whether the scene has arrived.
    static rt::Transform* Find(const std::string& name) {
        for (auto* t : rt::Object::FindAllOfType<rt::Transform>())
            if (t->gameObject()->name() == name) return t;
        return nullptr;
    }
    static std::vector<rt::Transform*> Named(const std::string& name) {
        std::vector<rt::Transform*> out;
        for (auto* t : rt::Object::FindAllOfType<rt::Transform>())
            if (t->gameObject()->name() == name) out.push_back(t);
        return out;
    }

    rt::testing::World world;
    rt::Transform* rice = nullptr;
    rt::Transform* turntable = nullptr;
};

// The done button of the test kitchen.
class TestKitchenHandler : public KitchenBaseUIHandler {};

TEST_F(TestKitchen, PiecesFreezeOnTheRiceAndFallOutsAreRemoved) {
    EXPECT_EQ(Named("Ikura").size(), 3u);
    // A Ref turns empty once its object is destroyed, so the wait below can test it after the
    // piece is gone, which a plain pointer could not do.
    rt::Ref<rt::GameObject> dropped(Find("Dropped")->gameObject());
    // A piece counts as frozen once its immobilizer component is gone from it.
    auto restingOnRice = [] {
        for (rt::Transform* t : Named("Ikura"))
            if (t->GetComponent<NigiriRigidbodyImmobilizer>()) return false;
        return true;
    };
    ASSERT_TRUE(world.RunUntil(restingOnRice, 300)) << "the three on the rice rest and freeze";
    // Frozen means two things here: the piece has become a child of the rice, and its body is
    // kinematic, so forces no longer move it. The turntable can then carry it through the parent
    // chain.
    for (rt::Transform* t : Named("Ikura")) {
        EXPECT_EQ(t->parent(), rice);
        EXPECT_TRUE(t->GetComponent<rt::Rigidbody>()->isKinematic());
    }
    ASSERT_TRUE(world.RunUntil([&] { return !dropped; }, 180)) << "the piece that fell off the table is gone";

    // Turning the turntable carries the rice and everything frozen on it.
    auto* drive = turntable->GetComponent<AutoRotation>();
    ASSERT_NE(drive, nullptr);
    drive->StartRotation(AutoRotation::RotationDirection::Clockwise);
    const rt::Vec3 before = Named("Ikura")[0]->position();
    world.Step(60);
    EXPECT_GT(glm::distance(Named("Ikura")[0]->position(), before), 0.05f);
}

TEST_F(TestKitchen, TheFinishedSushiGoesOnAPlateWithItsRecordToTheContainer) {
    // The pieces must be frozen before finishing, because only then are they children of the rice,
    // where the analysis below looks for them.
    ASSERT_TRUE(world.RunUntil(
        [] {
            for (rt::Transform* t : Named("Ikura"))
                if (t->GetComponent<NigiriRigidbodyImmobilizer>()) return false;
            return true;
        },
        300));
    auto* handler = rt::GameObject::Create("NigiriUIHandler")->AddComponent<TestKitchenHandler>();
    auto* source = rt::ArchiveScenes::SourceOf(kArchive);
    ASSERT_NE(source, nullptr);
    const rt::GameObject* plateTemplate = source->Load<rt::GameObject>("templates/kitchen_plate");
    ASSERT_NE(plateTemplate, nullptr);

    FinishingOrder order;
    order.kitchenType = AppConst::KitchenType::Nigiri;
    order.platePrefab = plateTemplate;
    order.sushiObjects = [this] { return std::vector<rt::GameObject*>{rice->gameObject()}; };
    // Counts only direct children of the sushi objects. With three Ikura under the rice,
    // AddNetaCount(1003, 1) runs three times and the record becomes 1003 with 3.
    order.analyze = [](const std::vector<rt::GameObject*>& sushi) {
        for (rt::GameObject* go : sushi)
            for (rt::Transform* t : go->transform()->children())
                if (t->gameObject()->name() == "Ikura") NigiriManager::Instance()->AddNetaCount(1003, 1);
        NigiriManager::Instance()->OnNetaAndCountUpdated();
    };
    rt::GameObject* plate = handler->FinishSushi(*NigiriManager::Instance(), order);
    ASSERT_NE(plate, nullptr);
    // The same order is passed again, so the null comes from the handler having finished already
    // and not from different input.
    EXPECT_EQ(handler->FinishSushi(*NigiriManager::Instance(), order), nullptr) << "the done button works once";

    auto* info = plate->GetComponent<SushiPlateInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kitchenType, AppConst::KitchenType::Nigiri);
    EXPECT_EQ(info->netaAndCount.map(), (std::map<int, int>{{1003, 3}}));
    // Rice top at 0.34 above the turntable's top, the pieces above that, all from world 0.
    EXPECT_GT(info->sushiHeight, 0.5f);
    EXPECT_LT(info->sushiHeight, 1.0f);
    EXPECT_EQ(rice->parent(), plate->transform());
    EXPECT_EQ(SushiContainer::Instance()->GetLatestSushi(), plate);
    EXPECT_TRUE(plate->GetComponentsInChildren<rt::Collider>(true).empty()) << "the container takes the physics away";
    EXPECT_TRUE(plate->GetComponentsInChildren<rt::Rigidbody>(true).empty());
    EXPECT_TRUE(world.log().Contains("### height="));

    // The next visit clears the counter: the plate's record is the live view.
    NigiriManager::Instance()->ClearNetaCounter();
    EXPECT_TRUE(info->netaAndCount.empty());
}

}  // namespace
}  // namespace sushi
