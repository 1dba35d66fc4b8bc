/*
 * Checks the interface's event handling from raycast to widget, along with how images draw
 * themselves. Most tests lay out images around the screen centre, feed pointer input and step the
 * world, since fed input takes effect on the next step. The results are then read from listeners,
 * widget state or drawn quads. Positions passed to the helpers are offsets from the parent's
 * centre, while pointer positions are in screen pixels, so the expected numbers are worked out
 * from (640, 360).
 */
#include <gtest/gtest.h>

#include "runtime/core/Transform.h"
#include "runtime/input/Input.h"
#include "runtime/input/InputScript.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/RectMask2D.h"
#include "runtime/ui/Toggle.h"
#include "runtime/ui/ToggleGroup.h"
#include "tests/runtime/ui/UiFixture.h"
#include "tests/support/World.h"

using rt::Input;
using rt::Vec2;

namespace {

// Keeps the order RaycastAll gives, front to back, so a test can compare the whole stack of hits
// at a point and not just the topmost one.
std::vector<std::string> NamesUnder(Vec2 p) {
    std::vector<std::string> out;
    for (auto& h : rt::EventSystem::current().RaycastAll(p)) out.push_back(h.gameObject->name());
    return out;
}

// Screen centre is (640, 360).
struct Clicks {
    int clicks = 0, downs = 0;
    // The listeners hold a pointer to this object, so it must not move or go away while the button
    // can still fire.
    void Watch(rt::Button* b) {
        b->onClick.Add([this] { ++clicks; });
        b->onPointerDown.Add([this] { ++downs; });
    }
};

}  // namespace

TEST(EventSystemRaycast, FrontFirstAcrossCanvasesAndSiblings) {
    rt::testing::World world;
    auto* back = uitest::MakeCanvas(0, "back");
    auto* front = uitest::MakeCanvas(5, "front");
    uitest::MakeImage(front, "popup", {0, 0}, {100, 100});
    uitest::MakeImage(back, "panel", {0, 0}, {400, 400});
    auto* first = uitest::MakeImage(back, "first", {0, 0}, {50, 50});
    uitest::MakeImage(first->gameObject(), "child", {0, 0}, {20, 20});
    uitest::MakeImage(back, "later", {0, 0}, {30, 30});
    world.Step();
    // The front canvas wins whatever was created first. Within a canvas a later sibling covers an
    // earlier one, and a child covers its parent, which gives child before first.
    EXPECT_EQ(NamesUnder({640, 360}), (std::vector<std::string>{"popup", "later", "child", "first", "panel"}));
    // 150 pixels right of centre is inside the panel, whose half width is 200, but outside the
    // popup, whose half width is 50.
    EXPECT_EQ(NamesUnder({640 + 150, 360}), (std::vector<std::string>{"panel"}));
    EXPECT_TRUE(NamesUnder({10, 10}).empty());
}

TEST(EventSystemRaycast, SkipsHiddenAndNonTargetsAndRespectsMasks) {
    rt::testing::World world;
    auto* canvas = uitest::MakeCanvas();
    auto* base = uitest::MakeImage(canvas, "base", {0, 0}, {400, 400});
    // Three covers of the same size as the base are each left out for a different reason: not a
    // raycast target, a disabled component, an inactive object.
    uitest::MakeImage(canvas, "decor", {0, 0}, {400, 400})->raycastTarget = false;
    uitest::MakeImage(canvas, "off", {0, 0}, {400, 400})->set_enabled(false);
    uitest::MakeImage(canvas, "inactive", {0, 0}, {400, 400})->gameObject()->SetActive(false);
    auto* viewport = uitest::MakeRect(canvas, "viewport", {0, 0}, {100, 100});
    viewport->AddComponent<rt::RectMask2D>();
    uitest::MakeImage(viewport, "clipped", {0, 0}, {300, 300});
    world.Step();
    EXPECT_EQ(NamesUnder({640, 360}), (std::vector<std::string>{"clipped", "base"}));
    // The clipped image reaches 150 pixels from the centre but its mask only 50, so at 120 just
    // the base is hit.
    EXPECT_EQ(NamesUnder({640 + 120, 360}), (std::vector<std::string>{"base"})) << "outside the mask";
    base->gameObject()->set_tag("MouseCapture");
    auto& es = rt::EventSystem::current();
    EXPECT_TRUE(es.IsPointerOverObjectWithTag({640, 360}, "MouseCapture"));
    EXPECT_FALSE(es.IsPointerOverObjectWithTag({10, 10}, "MouseCapture"));
    // The last argument lets a hit on a child count for the object. The viewport has no graphic of
    // its own, so it is found only through its clipped image.
    EXPECT_TRUE(es.IsPointerOverObject({640, 360}, viewport, true));
    EXPECT_FALSE(es.IsPointerOverObject({640, 360}, viewport, false)) << "the viewport itself draws nothing";
    EXPECT_FALSE(es.IsPointerOverObject({10, 10}, nullptr, false));
}

TEST(EventSystemPointer, UiTakesAPressBeforeTheScene) {
    rt::testing::World world;
    auto* canvas = uitest::MakeCanvas();
    uitest::MakeImage(canvas, "panel", {0, 0}, {100, 100});
    world.Step();
    auto& es = rt::EventSystem::current();
    Input::FeedPointerDown(0, {640, 360});
    // The second pointer lands on empty screen, which shows that each pointer is tracked by
    // itself.
    Input::FeedPointerDown(1, {10, 10});
    world.Step();
    EXPECT_TRUE(es.IsPointerOverGameObject(0));
    EXPECT_TRUE(es.IsPointerTakenByUI(0));
    EXPECT_FALSE(es.IsPointerOverGameObject(1));
    EXPECT_FALSE(es.IsPointerTakenByUI(1));
    // Dragging off the interface keeps the pointer the interface's until it is released.
    Input::FeedPointerMove(0, {10, 700});
    world.Step();
    // Being over the interface follows the pointer's current place, while being taken was settled
    // by the press, so the two answers differ here.
    EXPECT_FALSE(es.IsPointerOverGameObject(0));
    EXPECT_TRUE(es.IsPointerTakenByUI(0));
    Input::FeedPointerUp(0, {10, 700});
    world.Step();
    // The release frame still counts as taken, so scene code that looks at the release does not
    // act on a press that belonged to the interface. One more step clears it.
    EXPECT_TRUE(es.IsPointerTakenByUI(0)) << "still taken in the frame it is released";
    world.Step();
    EXPECT_FALSE(es.IsPointerTakenByUI(0));
}

TEST(ButtonEvents, ClickPressDownAndWhatCancelsThem) {
    struct Case {
        const char* what;
        Vec2 press, release;
        bool secondary, notInteractable, dragParent;
        int downs, clicks;
    };
    // The button spans x 590 to 690 and the list 340 to 940, so 900 is off the button but still on
    // the list. Sliding 30 pixels still clicks when nothing behind handles drags, while 20 pixels
    // is enough to lose the click when the list does.
    const Case cases[] = {
        {"tap", {640, 360}, {640, 360}, false, false, false, 1, 1},
        {"slide within the button", {630, 360}, {660, 360}, false, false, false, 1, 1},
        {"released outside", {640, 360}, {900, 360}, false, false, false, 1, 0},
        {"pressed outside, released on it", {900, 360}, {640, 360}, false, false, false, 0, 0},
        {"secondary button", {640, 360}, {640, 360}, true, false, false, 0, 0},
        {"not interactable", {640, 360}, {640, 360}, false, true, false, 0, 0},
        {"becomes a drag of the list behind", {640, 360}, {660, 360}, false, false, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        auto* canvas = uitest::MakeCanvas();
        auto* list = uitest::MakeImage(canvas, "list", {0, 0}, {600, 300});
        // Counts the drags that reach the list, to prove that the lost click really turned into a
        // drag of the parent.
        struct DragSink : rt::Behaviour, rt::IDragHandler {
            int drags = 0;
            void OnDrag(rt::PointerEventData&) override { ++drags; }
        };
        // Added only for the drag row, because a drag handler behind the button changes what a
        // slide means.
        DragSink* sink = c.dragParent ? list->gameObject()->AddComponent<DragSink>() : nullptr;
        auto* img = uitest::MakeImage(list->gameObject(), "button", {0, 0}, {100, 60});
        auto* button = img->gameObject()->AddComponent<rt::Button>();
        button->set_interactable(!c.notInteractable);
        Clicks seen;
        seen.Watch(button);
        world.Step();
        if (c.secondary) {
            Input::FeedMouseButton(1, true, c.press);
            world.Step();
            Input::FeedMouseButton(1, false, c.release);
        } else {
            Input::FeedPointerDown(0, c.press);
            world.Step();
            // The move gets a step of its own, so a drag can begin before the release arrives.
            Input::FeedPointerMove(0, c.release);
            world.Step();
            Input::FeedPointerUp(0, c.release);
        }
        world.Step();
        EXPECT_EQ(seen.downs, c.downs);
        EXPECT_EQ(seen.clicks, c.clicks);
        if (sink) {
            EXPECT_GT(sink->drags, 0);
        }
        // However the press ended, the button must not stay pressed.
        EXPECT_FALSE(button->isPressed());
    }
}

TEST(ButtonEvents, TintShowsPressedAndDisabledStates) {
    rt::testing::World world;
    auto* canvas = uitest::MakeCanvas();
    auto* img = uitest::MakeImage(canvas, "button", {0, 0}, {100, 60});
    auto* button = img->gameObject()->AddComponent<rt::Button>();
    world.Step();
    EXPECT_EQ(img->tint(), button->normalColor);
    Input::FeedPointerDown(0, {640, 360});
    world.Step();
    EXPECT_EQ(img->tint(), button->pressedColor);
    Input::FeedPointerUp(0, {640, 360});
    world.Step();
    EXPECT_EQ(img->tint(), button->normalColor);
    button->set_interactable(false);
    // No step is needed here: set_interactable changes the tint at once, unlike a press, which
    // waits for the world to step.
    EXPECT_EQ(img->tint(), button->disabledColor);
}

TEST(ButtonEvents, SpriteSwapShowsThePressedSprite) {
    rt::testing::World world;
    auto tex = std::make_shared<rt::PixelTexture>(8, 8);
    auto normal = rt::Sprite::Create(tex, {0, 0, 4, 4});
    auto pressed = rt::Sprite::Create(tex, {4, 4, 4, 4});
    auto* canvas = uitest::MakeCanvas();
    auto* img = uitest::MakeImage(canvas, "button", {0, 0}, {100, 60});
    // The button is never told which sprite is the normal one, so on release it has to give back
    // the one the image held before the press.
    img->sprite = normal;
    auto* button = img->gameObject()->AddComponent<rt::Button>();
    button->transition = rt::Transition::SpriteSwap;
    button->pressedSprite = pressed;
    world.Step();
    Input::FeedPointerDown(0, {640, 360});
    world.Step();
    EXPECT_EQ(img->sprite, pressed);
    Input::FeedPointerUp(0, {640, 360});
    world.Step();
    EXPECT_EQ(img->sprite, normal);
}

// A held button is drawn smaller about its centre, with its label, yet still hits at its full
// size: a press near its edge clicks on release, and letting go draws it whole again.
TEST(ButtonEvents, AHeldButtonDrawsSmallerButKeepsItsTarget) {
    rt::testing::World world;
    auto* canvas = uitest::MakeCanvas();
    auto* img = uitest::MakeImage(canvas, "button", {0, 0}, {100, 60});
    auto* label = uitest::MakeImage(img->gameObject(), "label", {20, 0}, {40, 20});
    auto* button = img->gameObject()->AddComponent<rt::Button>();
    button->pressedScale = 0.9f;
    Clicks seen;
    seen.Watch(button);
    world.Step();
    // Takes the first quad of a graphic. at() throws if nothing was drawn, so an empty result
    // cannot be read by mistake.
    auto drawn = [](const rt::Graphic* g) {
        std::vector<rt::UIQuad> q;
        g->Populate(q);
        return q.at(0);
    };
    // The full button ends at x = 640 + 50 = 690 and the held one at 640 + 45 = 685, so 688 lies
    // between the two.
    const rt::Vec2 edge{688, 360};  // 2 px inside the right edge: outside the drawn button while held
    Input::FeedPointerDown(0, edge);
    world.Step();
    EXPECT_NEAR(drawn(img).corners[2].x, 640 + 45, 1e-3f);
    EXPECT_NEAR(drawn(img).corners[2].y, 360 + 27, 1e-3f);
    // The label's right edge is 20 + 20 = 40 from the button's centre and comes to 36 when held.
    // Shrunk about its own centre it would be at 38.
    EXPECT_NEAR(drawn(label).corners[2].x, 640 + 40 * 0.9f, 1e-3f) << "the label shrinks about the button's centre";
    Input::FeedPointerUp(0, edge);
    world.Step();
    EXPECT_EQ(seen.clicks, 1);
    EXPECT_NEAR(drawn(img).corners[2].x, 690, 1e-3f);
    EXPECT_NEAR(drawn(label).corners[2].x, 680, 1e-3f);
}

// A sliced picture keeps its corners at the border's size on any rectangle and stretches the
// rest; a rectangle smaller than two borders shrinks the corners evenly, so they stay round.
TEST(ImageSlices, CornersKeepTheirSizeAndTheMiddleStretches) {
    struct Case {
        const char* what;
        rt::Vec2 size;
        float scale, corner;  // drawn corner size, canvas units
        size_t quads;         // no middle row when the corners meet
    };
    // In the last row two borders need 80 but the height is 60, so the corners shrink by 60 / 80
    // to 30. They then meet, the middle row has no height, and three columns by two rows leave 6
    // quads.
    for (const Case& c : {Case{"wide", {300, 100}, 1, 40, 9}, Case{"at half scale", {300, 100}, 0.5f, 20, 9},
                          Case{"lower than two borders", {300, 60}, 1, 30, 6}}) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        auto tex = std::make_shared<rt::PixelTexture>(128, 128);
        auto* canvas = uitest::MakeCanvas();
        auto* img = uitest::MakeImage(canvas, "button", {0, 0}, c.size);
        img->sprite = rt::Sprite::Create(tex, {0, 0, 128, 128});
        img->sliceBorder = {40, 40, 40, 40};
        img->sliceScale = c.scale;
        world.Step();
        std::vector<rt::UIQuad> quads;
        img->Populate(quads);
        ASSERT_EQ(quads.size(), c.quads);
        const rt::UIQuad& corner = quads[0];  // bottom left
        EXPECT_NEAR(corner.corners[2].x - corner.corners[0].x, c.corner, 1e-3f);
        EXPECT_NEAR(corner.corners[2].y - corner.corners[0].y, c.corner, 1e-3f);
        // The texture coordinates follow the border in the picture, 40 of 128 pixels, whatever
        // size the corner is drawn at.
        EXPECT_NEAR(corner.uv.z, 40.0f / 128, 1e-5f);
        const rt::UIQuad& edge = quads[1];  // bottom edge, stretched across
        // The edge takes the width the corners leave: 300 - 2 * 40 = 220 in the first row. It
        // shows the picture from 40 to 128 - 40 = 88.
        EXPECT_NEAR(edge.corners[2].x - edge.corners[0].x, c.size.x - 2 * c.corner, 1e-3f);
        EXPECT_NEAR(edge.uv.x, 40.0f / 128, 1e-5f);
        EXPECT_NEAR(edge.uv.z, 88.0f / 128, 1e-5f);
        // Together they cover the rectangle exactly.
        EXPECT_NEAR(quads.back().corners[2].x - quads[0].corners[0].x, c.size.x, 1e-3f);
        EXPECT_NEAR(quads.back().corners[2].y - quads[0].corners[0].y, c.size.y, 1e-3f);
    }
}

TEST(ToggleGroupRules, OneOnAtATime) {
    rt::testing::World world;
    auto* canvas = uitest::MakeCanvas();
    auto* group = canvas->AddComponent<rt::ToggleGroup>();
    std::vector<rt::Toggle*> toggles;
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        auto* img = uitest::MakeImage(canvas, "t" + std::to_string(i), {-200.0f + 200.0f * i, 0}, {100, 100});
        auto* check = uitest::MakeImage(img->gameObject(), "check", {0, 0}, {20, 20});
        // The check mark sits right where the taps land, so it is kept from taking the hit in
        // place of the toggle's image.
        check->raycastTarget = false;
        auto* t = img->gameObject()->AddComponent<rt::Toggle>();
        t->graphic = check;
        // The starting state is set silently and before the listener is added, so the counts below
        // come from taps alone.
        t->SetIsOnWithoutNotify(i == 0);
        t->set_group(group);
        t->onValueChanged.Add([&changes, i](bool) { ++changes[i]; });
        toggles.push_back(t);
    }
    world.Step();
    auto tap = [&](Vec2 p) {
        // The tap is a script that plays over frames, so the world is stepped several times to get
        // through press and release.
        Input::Play(rt::InputScript().Tap(p, 0));
        world.Step(3);
    };
    tap({640 + 200, 360});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // One tap notifies the toggle that went off and the one that came on. The middle one was off
    // all along and hears nothing.
    EXPECT_EQ(changes, (std::vector<int>{1, 0, 1}));
    EXPECT_FALSE(toggles[0]->graphic->enabled());
    EXPECT_TRUE(toggles[2]->graphic->enabled());
    tap({640 + 200, 360});
    EXPECT_TRUE(toggles[2]->isOn()) << "the one that is on cannot be clicked off";
    // With this set, the same tap that did nothing above turns the last toggle off and leaves the
    // group with none on.
    group->allowSwitchOff = true;
    tap({640 + 200, 360});
    EXPECT_FALSE(group->AnyTogglesOn());
}
