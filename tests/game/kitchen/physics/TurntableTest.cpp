/*
 * Tests a turntable that is turned by its own drive or by a finger, and the music whose pitch
 * follows its speed. A test declares a World, builds the Turntable fixture in it, gives orders to
 * the drive or feeds touches through Finger, then steps the World so that the components react
 * before it checks angle, speed or pitch. A step is normally a sixtieth of a second, so 30 degrees
 * a second is half a degree a frame. Expected pitches are the signed speed divided by the initial
 * speed, up to a cap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/kitchen/physics/AutoRotation.h"
#include "game/kitchen/physics/ManualRotation.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/render/Camera.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using Dir = AutoRotation::RotationDirection;

// A turntable standing 0.5 above the floor under a camera that looks down at it from an angle,
// with the music on the drive.
struct Turntable {
    explicit Turntable(float initialAccel = 30, float damping = 0) {
        auto* cam = rt::GameObject::Create("Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 8, -6});
        cam->transform()->LookAt({0, 0.5f, 0});
        camera = cam->AddComponent<rt::Camera>();

        table = rt::GameObject::Create("Turntable");
        table->transform()->set_position({0, 0.5f, 0});
        // Inactive while it is put together, so the components wake only at the end, with their
        // speeds and references already set.
        table->SetActive(false);
        auto* box = table->AddComponent<rt::BoxCollider>();
        box->set_size({8, 0.2f, 8});
        clip = rt::AudioClip::Create("bgm", 48000 * 60, 1, 48000);
        music = table->AddComponent<rt::AudioSource>();
        music->clip = clip.get();
        music->loop = true;
        music->playOnAwake = false;
        drive = table->AddComponent<AutoRotation>();
        drive->accel = initialAccel;
        drive->dampingRate = damping;
        drive->targetObject = table->transform();
        drive->audioSource = music;
        hand = table->AddComponent<ManualRotation>();
        hand->autoRotation = drive;
        hand->targetCamera = camera;
        table->SetActive(true);
    }
    float Angle() const { return table->transform()->eulerAngles().y; }
    // The screen point over a point of the turntable's plane, `degrees` round from +z at radius r.
    rt::Vec2 Screen(float degrees, float r = 3) const {
        const float a = glm::radians(degrees);
        // Sine goes to x and cosine to z, so growing degrees run clockwise seen from above, the
        // same way as a growing Angle(). The height must match the one given to the table in the
        // constructor.
        rt::Vec3 p = camera->WorldToScreenPoint({r * std::sin(a), 0.5f, r * std::cos(a)});
        return {p.x, p.y};
    }

    rt::Camera* camera = nullptr;
    rt::GameObject* table = nullptr;
    std::unique_ptr<rt::AudioClip> clip;
    rt::AudioSource* music = nullptr;
    AutoRotation* drive = nullptr;
    ManualRotation* hand = nullptr;
};

// Brings a difference of two angles into -180 to 180, so a turn across the 0/360 seam reads
// correctly: from 350 to 20 the difference is -330, which becomes 30.
float Wrapped(float a) {
    a = std::fmod(a, 360.0f);
    return a > 180 ? a - 360 : (a < -180 ? a + 360 : a);
}

TEST(AutoRotation, TurnsByItselfAndTheMusicFollowsTheSpeed) {
    rt::testing::World world;
    Turntable t;
    world.Step(2);
    EXPECT_EQ(t.music->pitch, 0) << "a standing turntable silences the music";
    EXPECT_FALSE(t.music->isPlaying());

    t.drive->StartRotation(Dir::Clockwise);
    EXPECT_TRUE(t.music->isPlaying());
    const float before = t.Angle();
    world.Step(60);
    EXPECT_NEAR(Wrapped(t.Angle() - before), 30, 0.01f) << "30 degrees a second, clockwise seen from above";
    EXPECT_EQ(t.music->pitch, 1) << "the initial speed plays the music as it is";

    t.drive->StartRotation(Dir::Anticlockwise);
    world.Step(1);
    EXPECT_EQ(t.music->pitch, -1);

    t.drive->StopRotation();
    world.Step(1);
    EXPECT_EQ(t.music->pitch, 0);
    for (int i = 0; i < 3; ++i) {  // turned backwards by hand, a degree a frame: 60 a second
        t.drive->Rotate(-1);
        world.Step(1);
    }
    // The drive is stopped here, so the pitch has to come from the measured turning: -60 degrees a
    // second over the initial 30 gives -2.
    EXPECT_EQ(t.music->pitch, -2);
}

TEST(AutoRotation, PitchStaysFiniteAndBoundedWhateverTheSpeedOrClock) {
    rt::testing::World world;
    Turntable t;
    // Taken as movement within one frame, these 90 degrees would be 5400 a second.
    t.table->transform()->set_eulerAngles({0, 90, 0});
    world.Step(1);
    EXPECT_EQ(t.music->pitch, 0) << "no spike from an angle set before the first frame";

    struct Case {
        const char* what;
        float accel;
        float pitch;
    };
    // Pitch is accel over the initial 30: 60 gives 2, and 150 would give 5 but for the cap. At
    // 12000 the table moves 200 degrees a frame, which the shorter way round would read as -160,
    // and at 30000 it moves 500, which looks like 140. Neither may flip the sign or lower the
    // pitch.
    const Case cases[] = {
        {"a fast spin", 60, 2},
        {"faster than the music may play", 150, AutoRotation::kMaxPitch},
        {"more than half a turn a frame", 12000, AutoRotation::kMaxPitch},
        {"more than a whole turn a frame", 30000, AutoRotation::kMaxPitch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.drive->StartRotation(Dir::Clockwise);
        // Set after the start, because a new direction puts accel back to the initial speed.
        t.drive->accel = c.accel;
        world.Step(1);
        EXPECT_FLOAT_EQ(t.music->pitch, c.pitch);
        t.drive->StartRotation(Dir::Anticlockwise);
        t.drive->accel = c.accel;
        world.Step(1);
        EXPECT_FLOAT_EQ(t.music->pitch, -c.pitch) << "the same bound backwards";
    }

    rt::Time::set_timeScale(0);  // a paused clock: no frame time to divide by
    world.Step(2);
    EXPECT_TRUE(std::isfinite(t.music->pitch));
    rt::Time::set_timeScale(1);
}

TEST(AutoRotation, ARaisedSpeedDecaysBackToTheInitialOne) {
    rt::testing::World world;
    Turntable t(30, 2);
    t.drive->StartRotation(Dir::Clockwise);
    t.drive->accel = 330;
    world.Step(1);
    EXPECT_NEAR(t.drive->accel, 330 - 2 * 300 / 60.0f, 1e-3f);
    // Each frame takes 2/60 of what is left above 30, so 330 goes to 320, then to about 310.3.
    // After 600 more frames the excess is under a millionth.
    world.Step(600);
    EXPECT_NEAR(t.drive->accel, 30, 1e-3f);
    EXPECT_GE(t.drive->accel, 30) << "never below the initial speed";
    t.drive->accel = 100;
    // No step comes between, so the drop from 100 to 30 is the direction change at work and not
    // the decay.
    t.drive->SetDirection(Dir::Anticlockwise);
    EXPECT_EQ(t.drive->accel, 30) << "a new direction starts at the initial speed";
}

TEST(AutoRotation, DestroyingTheDriveStopsAndRemovesItsMusic) {
    rt::testing::World world;
    Turntable t;
    t.drive->StartRotation(Dir::Clockwise);
    world.Step(1);
    rt::Destroy(t.drive);
    // The removal is checked after a frame has passed, and through the table, since the drive and
    // music pointers must not be used any more.
    world.Step(1);
    EXPECT_TRUE(t.table->GetComponents<rt::AudioSource>().empty());
}

// Touches go through the input layer and the turntable's collider.
struct Finger {
    rt::testing::World& world;
    // Every event gets at least one frame of its own, so a press and its release are never seen in
    // the same frame.
    void Down(rt::Vec2 p) { rt::Input::FeedPointerDown(0, p), world.Step(1); }
    void Move(rt::Vec2 p, int frames = 1) { rt::Input::FeedPointerMove(0, p), world.Step(frames); }
    void Up(rt::Vec2 p) { rt::Input::FeedPointerUp(0, p), world.Step(1); }
};

TEST(ManualRotation, ATapStopsATurningTurntableAndASecondStartsItClockwise) {
    rt::testing::World world;
    Turntable t;
    Finger f{world};
    // Anticlockwise on purpose: the second tap must start it clockwise, which resuming the old
    // direction would not do.
    t.drive->StartRotation(Dir::Anticlockwise);
    world.Step(1);
    f.Down(t.Screen(0));
    f.Up(t.Screen(0));
    EXPECT_FALSE(t.drive->IsRotating());
    f.Down(t.Screen(0));
    f.Up(t.Screen(0));
    EXPECT_TRUE(t.drive->IsRotating());
    EXPECT_EQ(t.drive->Direction(), Dir::Clockwise);

    f.Down({5, 5});  // beside the turntable
    f.Up({5, 5});
    EXPECT_TRUE(t.drive->IsRotating()) << "a touch elsewhere does nothing";
}

TEST(ManualRotation, ADragTurnsTheTurntableWithTheFinger) {
    rt::testing::World world;
    Turntable t;
    Finger f{world};
    world.Step(1);
    const float start = t.Angle();
    f.Down(t.Screen(0));
    // Two degrees every three frames is 40 degrees a second.
    for (int deg = 2; deg <= 40; deg += 2) f.Move(t.Screen(static_cast<float>(deg)), 3);  // slowly
    world.Step(30);  // held still: no flick
    f.Up(t.Screen(40));
    EXPECT_NEAR(Wrapped(t.Angle() - start), 40, 0.5f) << "the point under the finger stays under it (to the pixel)";
    EXPECT_FALSE(t.drive->IsRotating()) << "it was standing when touched";
    EXPECT_LT(t.music->pitch, 0.01f);

    // The same drag with the turntable turning: it starts again afterwards.
    t.drive->StartRotation(Dir::Clockwise);
    world.Step(1);
    f.Down(t.Screen(40));
    for (int deg = 38; deg >= 0; deg -= 2) f.Move(t.Screen(static_cast<float>(deg)), 3);
    world.Step(30);
    f.Up(t.Screen(0));
    EXPECT_TRUE(t.drive->IsRotating());
    // The slow drag ended in a rest of half a second, so the release adds no speed.
    EXPECT_EQ(t.drive->accel, 30);
}

TEST(ManualRotation, AFlickSpinsTheTurntableItsOwnWayAtARaisedSpeed) {
    struct Case {
        const char* what;
        float to;
        Dir direction;
    };
    for (const Case& c : {Case{"clockwise", 60, Dir::Clockwise}, Case{"anticlockwise", -60, Dir::Anticlockwise}}) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        Turntable t(30, 1);
        Finger f{world};
        world.Step(1);
        const rt::Vec2 from = t.Screen(0), to = t.Screen(c.to);
        f.Down(from);
        // The finger covers the whole way in two frames and lifts on the next with no rest, which
        // is what sets a flick apart from the slow drag above.
        f.Move(glm::mix(from, to, 0.5f));
        f.Move(to);
        f.Up(to);
        EXPECT_TRUE(t.drive->IsRotating()) << "a flick from a standing turntable starts it";
        EXPECT_EQ(t.drive->Direction(), c.direction);
        // A fifth of the distance in pixels is added to the initial speed: 250 pixels would give
        // 30 + 50 = 80. With a damping of 1, a frame takes a sixtieth of the added part, about 0.8
        // here, well inside the 3 percent allowed.
        const float raised = 30 + glm::distance(from, to) / 5;
        EXPECT_NEAR(t.drive->accel, raised, raised * 0.03f) << "less a frame of decay";
        world.Step(60 * 20);
        EXPECT_NEAR(t.drive->accel, 30, 0.5f) << "back to the initial speed";
    }
}

}  // namespace
}  // namespace sushi
