/*
 * Feeds synthetic SDL events through a real window and reads the result back from Input. An event
 * is queued, PumpEvents translates it, and a world step makes it the current frame's input; checks
 * come after that step. The other tests look at what opening the window installs and at the screen
 * saver state that the pump applies.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "runtime/input/Input.h"
#include "runtime/platform/ScreenSleep.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/SdlWindow.h"
#include "tests/support/World.h"

namespace rt {
namespace {

// The window's events reach Input in the game's terms. Runs in SDL's offscreen driver.
class SdlWindowTest : public ::testing::Test {
protected:
    // The driver hint has to be set before Open starts SDL's video system, or it would have no
    // effect. A skip here also skips the test body. Input is static state, so Reset removes what
    // an earlier test left behind.
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (!window.Open(200, 100, "test")) GTEST_SKIP() << "no OpenGL window on this machine";
        Input::Reset();
    }
    // SDL copies the event into its queue, so passing a local is fine. The ASSERT leaves only this
    // helper, not the calling test.
    void Push(SDL_Event e) {
        SDL_PushEvent(&e);
        ASSERT_TRUE(window.PumpEvents());
        world.Step();
    }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x, e.button.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        return e;
    }

    // Members are destroyed in reverse order, so the window goes before the world it was used
    // with.
    testing::World world;
    SdlWindow window;
};

TEST_F(SdlWindowTest, OpeningInstallsGLAndTheScreenSize) {
    EXPECT_STREQ(RenderSystem::Get().backend().name(), "gl");
    EXPECT_EQ(RenderSystem::Get().screenWidth(), 200);
    EXPECT_EQ(RenderSystem::Get().screenHeight(), 100);
}

TEST_F(SdlWindowTest, TheScreenSleepsOrStaysAwakeAsTheGameSays) {
    // Going true, false, true covers the change in both directions, not just the first setting.
    // The setting reaches SDL during PumpEvents.
    for (bool awake : {true, false, true}) {
        SCOPED_TRACE(awake);
        ScreenSleep::set_timeout(awake ? ScreenSleep::NEVER_SLEEP : ScreenSleep::SYSTEM_SETTING);
        ASSERT_TRUE(window.PumpEvents());
        EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, !awake);
    }
}

TEST_F(SdlWindowTest, MousePositionsTurnBottomUp) {
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 30, 10));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(30, 90)) << "10 px below the top is 90 px above the bottom";
    Push(Mouse(SDL_MOUSEBUTTONUP, 40, 20));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // A right click is not the primary pointer.
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    // The left button was released above, so a held primary button here could only come from this
    // event.
    right.button.button = SDL_BUTTON_RIGHT;
    Push(right);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlWindowTest, EscapeAndTheBackKeyReadAsEscape) {
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        SCOPED_TRACE(k);
        Push(Key(SDL_KEYDOWN, k));
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
        // Releasing the key before the next round matters: both keys map to the same KeyCode, and
        // a key still held would not give a fresh press.
        Push(Key(SDL_KEYUP, k));
        EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    }
}

TEST_F(SdlWindowTest, FingersBecomeTouchesWithTheirOwnIds) {
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    down.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window from the top left: 0.5 * 200 = 100
    // across, and (1 - 0.25) * 100 = 75 up from the bottom.
    down.tfinger.x = 0.5f, down.tfinger.y = 0.25f;
    Push(down);
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.position, Vec2(100, 75));
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_NE(t.fingerId, 0) << "pointer 0 is the mouse";
    SDL_Event up = down;
    up.type = SDL_FINGERUP;
    Push(up);
    // Push has already stepped once with the lifted finger; the touch is expected to be gone one
    // frame later.
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlWindowTest, ClosingTheWindowEndsThePump) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Queued directly because Push asserts that the pump returns true, and here it must return
    // false.
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window.PumpEvents());
}

}  // namespace
}  // namespace rt
