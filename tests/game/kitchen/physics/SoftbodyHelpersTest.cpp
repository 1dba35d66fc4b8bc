/*
 * Checks the parts that take a soft slice from the finger to its place on the rice: particle speed
 * readings, the pull towards a point, the drag, and the landing that ends in a static mesh. A test
 * makes its world first and then its objects, steps frames and reads the state back. Solver and
 * Cube give a bare body of eight particles, while Kitchen and Slice build a small table and a full
 * slice, with landings, takings and spawn requests counted from events. Where a slice settles, its
 * sleeper reference turning null is the sign.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/kitchen/physics/ForceToPoint.h"
#include "game/kitchen/physics/NetaDragger.h"
#include "game/kitchen/physics/SoftbodyActorUtilBase.h"
#include "game/kitchen/physics/SoftbodyPhaseSetter.h"
#include "game/kitchen/physics/SoftbodySleeper.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/geometry/PhysicsMeshFrom.h"
#include "runtime/particles/Fluid.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/particles/ParticleSkinner.h"
#include "runtime/particles/ParticleSolver.h"
#include "runtime/particles/SoftBody.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/render/Camera.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RuntimeMeshes.h"
#include "tests/game/paint/PaintFixture.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

// Adds nothing to the base; it gives the tests a plain component through which the base's readings
// can be called.
struct Probe : SoftbodyActorUtilBase {};

// Pass {0, 0, 0} for a weightless solver, where particles move only by what the test or the
// component under test does to them.
rt::ParticleSolver* Solver(rt::Vec3 gravity = {0, -9.81f, 0}) {
    auto* s = rt::GameObject::Create("Solver")->AddComponent<rt::ParticleSolver>();
    s->gravity = gravity;
    return s;
}

rt::SoftBody* Cube(rt::ParticleSolver* solver, rt::Vec3 at) {
    auto* go = rt::GameObject::Create("Cube");
    go->transform()->SetParent(solver->transform(), false);
    // Set after parenting, so `at` is where the cube ends up whatever the solver's own position.
    go->transform()->set_position(at);
    auto* sb = go->AddComponent<rt::SoftBody>();
    // The three low bits of i choose the sign on x, y and z, giving the eight corners of a cube
    // 0.2 wide: i = 5 is binary 101, so (0.1, -0.1, 0.1). With a radius of 0.1, neighbouring
    // particles just touch.
    for (int i = 0; i < 8; ++i)
        sb->localParticles.push_back({(i & 1) ? 0.1f : -0.1f, (i & 2) ? 0.1f : -0.1f, (i & 4) ? 0.1f : -0.1f});
    sb->particleRadius = 0.1f;
    return sb;
}

TEST(SoftbodyActorUtilBase, ReportsParticleSpeedsAndNothingWhereThereIsNothing) {
    rt::testing::World world;
    rt::ParticleSolver* solver = Solver();
    auto* none = rt::GameObject::Create("NoActor")->AddComponent<Probe>();
    rt::SoftBody* cube = Cube(solver, {0, 2, 0});
    auto* falling = cube->gameObject()->AddComponent<Probe>();
    auto* fluidGo = rt::GameObject::Create("Empty fluid");
    fluidGo->transform()->SetParent(solver->transform(), false);
    // Stops the fluid before the first frame, so it joins the solver with no particles at all,
    // which is the empty case checked below.
    fluidGo->AddComponent<rt::Fluid>()->emitting = false;
    auto* empty = fluidGo->AddComponent<Probe>();
    // Has an actor with a particle but no solver above it, unlike the object with no actor at all;
    // both must read as unknown.
    auto* outside = rt::GameObject::Create("Outside");
    auto* outsideBody = outside->AddComponent<rt::SoftBody>();
    outsideBody->localParticles = {{0, 0, 0}};
    auto* unsolved = outside->AddComponent<Probe>();
    // Twenty frames of falling, about a third of a second, bring the cube to roughly 3 units a
    // second, well over the 1 asked for below.
    world.Step(20);

    // An unknown speed reads as the largest float, so a caller waiting for a body to slow down
    // does not take a missing one for a resting one. Sum and average read 0 instead.
    EXPECT_EQ(none->GetParticleMaxVelocity(), std::numeric_limits<float>::max());
    EXPECT_EQ(unsolved->GetParticleMaxVelocity(), std::numeric_limits<float>::max()) << "in no solver";
    EXPECT_EQ(none->GetSumOfParticleVelocities(), 0);
    EXPECT_EQ(none->GetAverageOfParticleVelocities(), 0);

    ASSERT_TRUE(empty->actor()->isInSolver());
    EXPECT_EQ(empty->GetParticleMaxVelocity(), 0) << "no particles, no speed";
    EXPECT_EQ(empty->GetAverageOfParticleVelocities(), 0) << "not NaN";

    ASSERT_TRUE(cube->isInSolver());
    const float max = falling->GetParticleMaxVelocity();
    EXPECT_GT(max, 1) << "falling";
    EXPECT_FLOAT_EQ(max, cube->GetMaxParticleSpeed());
    // The cube has eight particles, so the average times 8 must give the sum again.
    EXPECT_NEAR(falling->GetAverageOfParticleVelocities() * 8, falling->GetSumOfParticleVelocities(), 1e-4f);
    EXPECT_LE(falling->GetAverageOfParticleVelocities(), max + 1e-5f);
}

TEST(ForceToPoint, PullsByTheSameAmountASecondWhateverTheStep) {
    struct Case {
        float step;
        int steps;  // 0.04 s in all
    };
    float speeds[2] = {0, 0};
    int i = 0;
    // Both cases cover the same time: 2 x 0.02 and 4 x 0.01 are each 0.04 seconds.
    for (const Case c : {Case{0.02f, 2}, Case{0.01f, 4}}) {
        SCOPED_TRACE(c.step);
        rt::testing::World world;
        rt::Time::set_fixedDeltaTime(c.step);
        rt::ParticleSolver* solver = Solver({0, 0, 0});
        rt::SoftBody* cube = Cube(solver, {0, 0, 0});
        auto* pull = cube->gameObject()->AddComponent<ForceToPoint>();
        pull->CenterPoint = {0.1f, 0, 0};
        // One frame for the new component to get going before the pull is asked for.
        world.Step(1);
        pull->IsStart = true;
        world.Step(1);  // Update switches the pull on; the next frame's steps pull
        ASSERT_TRUE(pull->IsForced());
        // Measured in fixed time, because a frame may hold no fixed step or several. The 1e-6 in
        // the loop below keeps a rounded 0.0399999 from costing one step too many.
        const double t0 = rt::Time::fixedTime();
        while (rt::Time::fixedTime() - t0 < 0.04 - 1e-6) world.Step(1);
        speeds[i++] = cube->GetParticleVelocity(0).x;
        // The step length is global and would carry over into the next test.
        rt::Time::set_fixedDeltaTime(0.02f);
    }
    EXPECT_GT(speeds[0], 0);
    // A pull added per step without regard to its length would make four steps about twice as fast
    // as two, far outside this 25 percent. The check above rules out two speeds of zero passing as
    // equal.
    EXPECT_NEAR(speeds[1], speeds[0], speeds[0] * 0.25f);
}

// A nigiri slice as the kitchen spawns it: a root with a body, a convex collider, the dragger,
// the sleeper and the phase setter; beneath it the soft body with its skinned renderer, collider
// and link.
struct Slice {
    Slice(rt::ParticleSolver* solver, rt::Camera* camera, rt::Vec3 at) {
        // Owned by the Slice, while the renderer gets a bare pointer, so the Slice has to stay
        // alive for as long as the world steps.
        mesh = rt::Primitives::Box({0.6f, 0.1f, 0.3f});
        root = rt::GameObject::Create("Maguro");
        // Kept inactive until everything is attached and set, so the components wake together and
        // find one another and their final settings.
        root->SetActive(false);
        root->set_tag(AppConst::TAG_NETA);
        root->transform()->SetParent(solver->transform(), false);
        root->transform()->set_position(at);
        root->AddComponent<rt::Rigidbody>();
        auto* hull = root->AddComponent<rt::MeshCollider>();
        hull->set_sharedMesh(rt::PhysicsMeshFrom(*mesh));
        hull->set_convex(true);
        dragger = root->AddComponent<NetaDragger>();
        dragger->targetCamera = camera;
        sleeper = root->AddComponent<SoftbodySleeper>();
        root->AddComponent<SoftbodyPhaseSetter>()->initialPhase = 2;
        auto* soft = rt::GameObject::Create("Soft");
        soft->transform()->SetParent(root->transform(), false);
        auto* skinned = soft->AddComponent<rt::SkinnedMeshRenderer>();
        skinned->set_sharedMesh(mesh.get());
        body = soft->AddComponent<rt::SoftBody>();
        // Spacing is twice the radius, so neighbouring particles just touch.
        body->particleSpacing = 0.1f;
        body->particleRadius = 0.05f;
        soft->AddComponent<rt::ParticleSkinner>();
        source = soft->AddComponent<rt::MeshCollider>();
        // This collider and the link below start switched off; they are for the settled slice, and
        // the settling test checks that both come on.
        source->set_enabled(false);
        link = soft->AddComponent<rt::ParticleColliderLink>();
        link->set_enabled(false);
        root->SetActive(true);
    }
    std::unique_ptr<rt::Mesh> mesh;
    rt::GameObject* root = nullptr;
    NetaDragger* dragger = nullptr;
    SoftbodySleeper* sleeper = nullptr;
    rt::SoftBody* body = nullptr;
    rt::MeshCollider* source = nullptr;
    rt::ParticleColliderLink* link = nullptr;
};

struct Kitchen {
    Kitchen() {
        auto* cam = rt::GameObject::Create("Camera");
        cam->set_tag("MainCamera");
        // Six units in front of the plane z = 0, in which slices are dragged.
        cam->transform()->set_position({0, 1, -6});
        camera = cam->AddComponent<rt::Camera>();
        solver = Solver();
        rice = rt::GameObject::Create("Syari");
        rice->set_tag(AppConst::TAG_SYARI);
        rice->transform()->set_position({0, -0.25f, 0});
        // Half a unit high and centred at y = -0.25, so the top of the rice lies at y = 0. It
        // reaches 0.6 to either side in x.
        rice->AddComponent<rt::BoxCollider>()->set_size({1.2f, 0.5f, 0.8f});
        rice->AddComponent<rt::ParticleColliderLink>();
        NigiriManager::Instance()->SetSyari(rice->transform());
        // The listeners hold `this`, so a Kitchen must stay where it was made and live as long as
        // these events can fire.
        EventManager::Instance()->StartListening(AppConst::EVENT_NIGIRI_NETA_LANDING, [this] { ++landings; });
        EventManager::Instance()->StartListening(AppConst::EVENT_NIGIRI_NETA_TAKEN, [this] { ++taken; });
        EventManager::Instance()->StartListening(AppConst::EVENT_REQUEST_SPAWNING_NIGIRI_NETA, [this] { ++spawnRequests; });
    }
    rt::Vec2 ScreenOf(rt::Vec3 p) const {
        const rt::Vec3 s = camera->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    rt::Camera* camera = nullptr;
    rt::ParticleSolver* solver = nullptr;
    rt::GameObject* rice = nullptr;
    int landings = 0, taken = 0, spawnRequests = 0;
};

TEST(SoftbodySleeper, ALandedSliceSettlesIntoAStaticMeshOnTheRice) {
    rt::testing::World world;
    Kitchen k;
    // With the solver's gravity off, the wobble below is what keeps the particles moving.
    k.solver->gravity = {0, 0, 0};
    Slice s(k.solver, k.camera, {0, 0.4f, 0});
    rt::GameObject* soft = s.body->gameObject();
    rt::Ref<SoftbodySleeper> sleeper(s.sleeper);
    // The slice keeps wobbling (its particles back and forth at 1 a second) while it lands.
    float wobble = 1;
    auto step = [&] {
        // Settling removes the soft body, which s.body still points to, so the sleeper is tested
        // first and the body is left alone once it is gone.
        if (sleeper && s.body->isInSolver()) {
            const float vx = s.body->GetParticleVelocity(0).x;
            // Adds just the difference to the wanted speed: at 0.3 with a wobble of 1 it adds 0.7,
            // and from 1 to -1 it adds -2. The shaking therefore does not build up.
            s.body->AddForce({wobble - vx, 0, 0}, rt::ForceMode::VelocityChange);
        }
        wobble = -wobble;
        world.Step(1);
    };
    for (int i = 0; i < 120 && sleeper && !sleeper->IsSleepScheduled(); ++i) step();
    ASSERT_TRUE(sleeper) << "it lands before it settles";
    // Exactly one event, however often the wobbling slice touches the rice.
    EXPECT_EQ(k.landings, 1);
    EXPECT_EQ(s.root->transform()->parent(), k.rice->transform()) << "it landed on the rice";

    // The baseline is taken once settling is under way, so a bake that made a new mesh each time
    // would raise the count above it.
    const size_t meshes = rt::RuntimeMeshes::Count();
    const rt::Mesh* baked = sleeper->BakedMesh();
    const int bakes = sleeper->BakeCount();
    // Fifteen frames are a quarter of a second, room for two bakes at 0.1 seconds apart. From a
    // count of 1 the loop leaves at 3.
    for (int i = 0; i < 15 && sleeper; ++i) {
        EXPECT_EQ(sleeper->BakedMesh(), baked) << "every bake reuses the slice's one mesh";
        EXPECT_LE(rt::RuntimeMeshes::Count(), meshes);
        if (sleeper->BakeCount() > bakes + 1) break;
        step();
    }
    ASSERT_TRUE(sleeper);
    EXPECT_GT(sleeper->BakeCount(), bakes + 1) << "baking every 0.1 s while it wobbles";
    // RunUntil steps the world without the wobble, so from here on the slice can come to rest.
    ASSERT_TRUE(world.RunUntil([&] { return !sleeper; }, 60 * 6)) << "settled within five seconds of landing";
    EXPECT_EQ(soft->GetComponent<rt::SoftBody>(), nullptr);
    EXPECT_EQ(s.root->GetComponent<NetaDragger>(), nullptr) << "a settled slice cannot be taken again";
    EXPECT_EQ(s.root->GetComponent<rt::Rigidbody>(), nullptr);
    EXPECT_EQ(s.root->GetComponent<rt::MeshCollider>(), nullptr);
    ASSERT_NE(soft->GetComponent<rt::MeshFilter>(), nullptr);
    EXPECT_NE(soft->GetComponent<rt::MeshFilter>()->sharedMesh(), nullptr);
    EXPECT_TRUE(s.source->enabled());
    EXPECT_TRUE(s.link->enabled());
    EXPECT_EQ(s.link->sourceCollider(), s.source) << "the solver still sees it";
    EXPECT_GT(s.source->sharedMesh()->triangleCount(), 0);
    EXPECT_EQ(s.root->transform()->parent(), k.rice->transform());
}

// A paintable slice draws with its renderer's own copy of the material; settling swaps the
// skinned renderer for a still one, and that copy (with the paint in it) must come along.
TEST(SoftbodySleeper, APaintableSliceKeepsItsMaterialAndPaintWhenItSettles) {
    rt::testing::World world;
    Kitchen k;
    paint_test::InstallPaintMaterials();
    std::unique_ptr<rt::Texture2D> flesh = paint_test::Solid(32, {1, 0.55f, 0.35f, 1});
    std::unique_ptr<rt::Texture2D> dab = paint_test::Solid(8, {1, 1, 1, 1});
    rt::Material salmon{"Standard"};
    salmon.set_name("Salmon");
    salmon.SetTexture("_MainTex", flesh.get());
    Slice s(k.solver, k.camera, {0, 0.4f, 0});
    s.mesh->set_uv2(s.mesh->uv());
    rt::GameObject* soft = s.body->gameObject();
    soft->GetComponent<rt::SkinnedMeshRenderer>()->set_sharedMaterial(&salmon);
    auto* canvas = soft->AddComponent<DynamicCanvas>();
    // Keeps the paint from being reset when the canvas is not visible, so a lost dab can be laid
    // to the renderer swap.
    canvas->resetTexureOnInvisible = false;
    canvas->paintSet.emplace_back();
    rt::Ref<SoftbodySleeper> sleeper(s.sleeper);
    // The canvas needs a frame before its paint texture can be asked for.
    world.Step(1);
    // Found by the material's name, so the name given to the material above has to match.
    rt::Ref<rt::RenderTexture> paint(canvas->GetPaintMainTexture("Salmon"));
    ASSERT_TRUE(paint) << "paintable while it falls";
    PaintBrush brush(dab.get(), 0.3f, {0.2f, 0.1f, 0.05f, 1});
    ASSERT_TRUE(canvas->PaintUVDirect(&brush, {0.5f, 0.5f}));
    const rt::Color32 seared = paint_test::PixelAt(*paint, 0.5f, 0.5f);
    // The flesh starts at 255 in red and the brush colour is about 51, so less than 120 means the
    // dab covered most of it.
    EXPECT_LT(seared.r, 120) << "the dab darkened the flesh";

    ASSERT_TRUE(world.RunUntil([&] { return !sleeper; }, 60 * 8)) << "settled";
    world.Step(2);
    ASSERT_EQ(soft->GetComponent<rt::SkinnedMeshRenderer>(), nullptr);
    auto* still = soft->GetComponent<rt::MeshRenderer>();
    ASSERT_NE(still, nullptr);
    rt::Material* drawn = still->sharedMaterial();
    ASSERT_NE(drawn, nullptr) << "a settled slice that draws without a material is gone from the plate";
    ASSERT_TRUE(paint) << "the paint outlives the renderer swap";
    EXPECT_EQ(drawn->GetTexture("_MainTex"), paint.get());
    EXPECT_EQ(paint_test::PixelAt(*paint, 0.5f, 0.5f).r, seared.r);
    // Painting in space needs the shape the slice has now, so this fails if the canvas still
    // relies on the removed renderer.
    EXPECT_TRUE(canvas->PaintNearestTriangleSurface(&brush, soft->transform()->position() + rt::Vec3(0, 0.3f, 0), k.camera))
        << "still paintable on its settled shape";
}

TEST(SoftbodySleeper, ALandingOnAToppingAwayFromTheRiceLeavesTheSliceWithoutAParent) {
    rt::testing::World world;
    Kitchen k;
    auto* loose = rt::GameObject::Create("Loose topping");
    loose->set_tag(AppConst::TAG_NETA);
    // The rice ends at x = 0.6, so a slice at x = 3 can land on this topping alone; its top is at
    // y = 0 too.
    loose->transform()->set_position({3, -0.25f, 0});
    loose->AddComponent<rt::BoxCollider>()->set_size({1, 0.5f, 1});
    Slice s(k.solver, k.camera, {3, 0.4f, 0});
    rt::Ref<SoftbodySleeper> sleeper(s.sleeper);
    ASSERT_TRUE(world.RunUntil([&] { return !sleeper || sleeper->IsSleepScheduled(); }, 120));
    // The slice began under the solver, so having no parent shows that the landing took it out
    // from there without giving it to the rice.
    EXPECT_EQ(s.root->transform()->parent(), nullptr);
}

TEST(NetaDragger, ATapGlidesTheSliceOverTheCentreAndADragDropsItWhereItIs) {
    struct Case {
        const char* what;
        // The third case is what tells real time from game time: 30 frames at 0.25 are an eighth
        // of a second in the game, close to the tap's tenth, yet half a second for the hand.
        float timeScale;
        int heldFrames;  // real frames between touch-down and touch-up
        bool glides;
    };
    const Case cases[] = {
        {"a quick tap", 1, 6, true},
        {"a drag", 1, 30, false},
        {"a drag in slow motion is still a drag", 0.25f, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        Kitchen k;
        Slice s(k.solver, k.camera, {1.5f, 1.5f, 0});
        rt::Rigidbody* body = s.root->GetComponent<rt::Rigidbody>();
        body->set_isKinematic(true);  // waiting in its holder
        // Runs at normal speed before the time scale changes, so all cases start from the same
        // state.
        world.Step(2);
        rt::Time::set_timeScale(c.timeScale);
        const rt::Vec2 at = k.ScreenOf(s.root->transform()->position());
        rt::Input::FeedPointerDown(0, at);
        world.Step(1);
        EXPECT_TRUE(NigiriManager::Instance()->IsNetaDragged);
        EXPECT_TRUE(body->isKinematic());
        EXPECT_NEAR(s.body->deformationResistance(), NetaDragger::kStiffnessWhileDragged, 1e-6f);
        EXPECT_EQ(k.taken, 1) << "taken from its holder";
        // Forty pixels to the left, towards the rice, so a slice that follows must end below x =
        // 1.5.
        const rt::Vec2 to = at + rt::Vec2(-40, 0);
        rt::Input::FeedPointerMove(0, to);
        world.Step(c.heldFrames);
        const rt::Vec3 dropped = s.root->transform()->position();
        EXPECT_NEAR(dropped.z, 0, 1e-4f) << "it moves in the plane z = 0";
        EXPECT_LT(dropped.x, 1.5f) << "it followed the finger";
        rt::Input::FeedPointerUp(0, to);
        world.Step(1);
        EXPECT_EQ(NigiriManager::Instance()->IsNetaDragged, c.glides) << "a tap ends its drag when it arrives";
        if (c.glides) {
            // The result is not checked here; a glide that does not arrive within four seconds
            // shows up in the position check that follows.
            world.RunUntil([&] { return !NigiriManager::Instance()->IsNetaDragged; }, 240);
            EXPECT_NEAR(s.root->transform()->position().x, 0, 0.05f) << "over the centre";
        }
        EXPECT_FALSE(body->isKinematic()) << "let go, it falls";
        // Letting go asks for the next slice exactly once, whether it was a tap or a drag.
        EXPECT_EQ(k.spawnRequests, 1);
        EXPECT_NEAR(s.body->deformationResistance(), s.sleeper->stiffnessAtSleeping, 1e-6f);
        rt::Time::set_timeScale(1);
    }
}

}  // namespace
}  // namespace sushi
