// Developer aids for the nigiri kitchen's per-fish content, read straight from the baked archives:
//   --fish-preview FISH   the caught fish (by its aquarium name: salmon, tuna...) drops onto a board,
//                         becomes the cuttable fish and is cut twice (about 2 s in); beside it two
//                         of its slices drop onto a rice piece
//   --kappa-preview FISH  the kappa cut-scene with that fish's slices flying
// With --screenshot and --frames they give pictures of content the kitchen shows.
#include <memory>
#include <string>

#include "game/app/AppConst.h"
#include "game/counter/PrimitiveModel.h"
#include "game/kitchen/nigiri/CuttableReplacer.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/kitchen/nigiri/NigiriNetaConfig.h"
#include "game/kitchen/physics/SoftbodyPhaseSetter.h"
#include "runtime/content/Archive.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/geometry/MeshSplitter.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/particles/ParticleSolver.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/ArchiveScenes.h"

namespace sushi {
namespace {

constexpr const char* kKappaScene = "Transition_kappa";

rt::AssetSource* OpenBaked(const std::string& file) {
    auto archive = rt::Archive::OpenFile(rt::ContentPaths::BakedContentDir() / rt::ContentPaths::kPlatformFolder / file, file);
    if (!archive) return nullptr;
    return &rt::ArchiveScenes::Add(archive);
}

// The fish's configuration, made the kitchen's selection, so the cut-scene borrows its slices.
NigiriNetaConfig* SelectFish(rt::AssetSource& nigiri, const std::string& fish) {
    auto* go = nigiri.Load<rt::GameObject>("templates/nigiri_config_" + fish);
    auto* config = go ? go->GetComponent<NigiriNetaConfig>() : nullptr;
    if (!config) {
        rt::Log::Error("ContentPreview: no fish called '{}' in the nigiri kitchen", fish);
        return nullptr;
    }
    auto* manager = NigiriManager::Instance();
    manager->SelectedNetaType = config->netaType;
    manager->NigiriNetaConfigs[config->netaType] = config;
    return config;
}

// The board of the fish preview, its camera and light, in the active scene.
void BuildBoard(NigiriNetaConfig& config) {
    auto* camObject = rt::GameObject::Create("PreviewCamera");
    camObject->transform()->set_position({0.1f, 2.9f, -2.7f});
    camObject->transform()->set_rotation(rt::math::Euler({48, 0, 0}));
    auto* cam = camObject->AddComponent<rt::Camera>();
    cam->clearFlags = rt::CameraClearFlags::SolidColor;
    cam->backgroundColor = rt::Color{0.93f, 0.87f, 0.76f, 1};
    cam->depth = 100;
    auto* light = rt::GameObject::Create("PreviewLight");
    light->transform()->set_rotation(rt::math::Euler({50, 30, 0}));
    light->AddComponent<rt::Light>()->type = rt::LightType::Directional;
    auto* fill = rt::GameObject::Create("PreviewFill");
    fill->transform()->set_rotation(rt::math::Euler({35, -120, 0}));
    auto* fillLight = fill->AddComponent<rt::Light>();
    fillLight->intensity = 0.3f;

    auto* board = rt::GameObject::Create("Board");
    board->transform()->set_position({0, -0.1f, 0});
    AddPrimitive(board->transform(), "Wood", PrimitiveModel::Shape::RoundedBox, {5.2f, 0.2f, 2.8f},
                 rt::Color{0.74f, 0.56f, 0.36f, 1}, {0, 0, 0});
    board->AddComponent<rt::BoxCollider>()->set_size({5.2f, 0.2f, 2.8f});

    if (rt::GameObject* caught = config.CaughtFishPrefab.get()) {
        auto* fish = rt::Instantiate(caught, rt::Vec3(-1.0f, 1.4f, 0.2f), rt::math::Euler({0, 0, 8}), nullptr);
        if (auto* replacer = fish->GetComponent<CuttableReplacer>()) replacer->OnReplaceCompleteCallback = [] {};
    }

    // The rice on the board's right, under the solver the slices fall in.
    auto* solver = rt::GameObject::Create("Solver")->AddComponent<rt::ParticleSolver>();
    auto* rice = rt::GameObject::Create("Syari");
    rice->set_tag(AppConst::TAG_SYARI);
    rice->transform()->set_position({1.25f, 0.17f, -0.2f});
    rice->transform()->set_rotation(rt::math::Euler({0, 90, 0}));
    AddPrimitive(rice->transform(), "Rice", PrimitiveModel::Shape::RoundedBox, {0.9f, 0.34f, 0.5f},
                 rt::Color{0.98f, 0.97f, 0.93f, 1}, {0, 0, 0});
    rice->AddComponent<rt::BoxCollider>()->set_size({0.9f, 0.34f, 0.5f});
    rice->AddComponent<rt::ParticleColliderLink>();
    NigiriManager::Instance()->SetSyari(rice->transform());
    // Two slices, the second a little later and askew, each its own collision group as the
    // holder numbers them.
    if (rt::GameObject* neta = config.NetaPrefab.get())
        for (int i = 0; i < 2; ++i) {
            auto* slice = rt::Instantiate(neta, solver->transform(), false);
            slice->transform()->set_position({1.25f, 0.75f + 0.7f * i, -0.2f + 0.08f * i});
            slice->transform()->set_rotation(rt::math::Euler({0, 90.0f + 12 * i, 0}));
            if (auto* phase = slice->GetComponent<SoftbodyPhaseSetter>()) phase->SetPhaseAndApply(2 + i);
        }
}

// Cuts the fish that lies on the board twice and moves the pieces apart, so the flesh shows.
bool CutTheFish() {
    // The one on the board: the template's own splitter never starts.
    rt::MeshSplitter* fish = nullptr;
    for (rt::MeshSplitter* s : rt::Object::FindAllOfType<rt::MeshSplitter>())
        if (s->IsReady()) fish = s;
    if (!fish) return false;
    const rt::Vec3 c = fish->Center();
    fish->Split({{c + rt::Vec3(-0.35f, 0, 0), {1, 0.1f, 0}}, {c + rt::Vec3(0.3f, 0, 0), {1, -0.1f, 0}}}, nullptr,
                [c](const std::vector<rt::GameObject*>& pieces) {
                    for (rt::GameObject* p : pieces) {
                        auto* s = p->GetComponent<rt::MeshSplitter>();
                        const float side = s ? s->Center().x - c.x : 0;
                        const float push = side < -0.2f ? -0.18f : side > 0.2f ? 0.18f : 0;
                        p->transform()->set_position(p->transform()->position() + rt::Vec3(push, 0, 0));
                    }
                });
    return true;
}

void Install(rt::Engine& engine) {
    const auto fishOption = rt::CommandLine::Get("fish-preview");
    const auto kappaOption = rt::CommandLine::Get("kappa-preview");
    if (!fishOption && !kappaOption) return;
    const std::string fish = fishOption ? *fishOption : *kappaOption;
    const bool kappa = !fishOption;
    auto hook = std::make_shared<int>(-1);
    auto stage = std::make_shared<int>(0);
    auto startedAt = std::make_shared<double>(0);
    auto config = std::make_shared<rt::Ref<NigiriNetaConfig>>();
    *hook = engine.AddHook(rt::Phase::PreUpdate, [&engine, hook, stage, startedAt, config, fish, kappa] {
        if (*stage == 0) {
            rt::AssetSource* nigiri = OpenBaked("nigiri_scene.sd");
            if (!nigiri || !OpenBaked("transition_scene")) {
                rt::Log::Error("ContentPreview: the baked archives are not there");
                engine.RemoveHook(*hook);
                return;
            }
            *config = SelectFish(*nigiri, fish);
            // The cut-scene's scene replaces the first one; the fish preview builds over it.
            rt::SceneManager::LoadSceneAsync(kKappaScene, rt::LoadSceneMode::Single);
            *stage = 1;
            return;
        }
        rt::Scene* scene = rt::SceneManager::GetSceneByName(kKappaScene);
        if (*stage == 1) {
            if (!scene || !scene->isLoaded()) return;
            *startedAt = rt::Time::time();
            if (kappa) {
                // In the game the counter's and the kitchen's lights shine on the cut-scene too.
                auto* light = rt::GameObject::Create("StandInRoomLight");
                light->transform()->set_rotation(rt::math::Euler({50, 20, 0}));
                light->AddComponent<rt::Light>()->intensity = 1.35f;
                engine.RemoveHook(*hook);
                return;
            }
            for (rt::GameObject* root : scene->roots()) root->SetActive(false);
            if (NigiriNetaConfig* c = config->get()) BuildBoard(*c);
            *stage = 2;
            return;
        }
        if (rt::Time::time() - *startedAt > 2.0 && CutTheFish()) engine.RemoveHook(*hook);
    });
}
RT_ENGINE_MODULE("ContentPreview", Install);

}  // namespace
}  // namespace sushi
