/*
 * Puts an SDL window behind the engine's WindowDriver interface. A factory is installed during
 * static initialisation; Open then creates the window and its GL back end and hands the back end
 * to the RenderSystem. PumpEvents drains SDL's queue, turning mouse, touch and key events into
 * Input calls and size changes into a new screen size. The stored height is shared state: pointer
 * positions are flipped with it, so it has to follow each resize. Present asks the render system's
 * current back end to show the frame.
 */
#include "runtime/render/SdlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/input/Input.h"
#include "runtime/platform/ScreenSleep.h"
#include "runtime/render/GLBackend.h"
#include "runtime/render/RenderSystem.h"

namespace rt {
namespace {

// Keys outside this table map to None, which PumpEvents drops, so a newly supported key needs a
// case here.
KeyCode KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_a: return KeyCode::A;
        case SDLK_d: return KeyCode::D;
        case SDLK_s: return KeyCode::S;
        case SDLK_w: return KeyCode::W;
        case SDLK_F12: return KeyCode::F12;
        default: return KeyCode::None;
    }
}

// The initialiser is run for its side effect; the bool merely gives it something to initialise. No
// window exists until the factory is called.
const bool g_installed = [] {
    SetWindowDriverFactory([] { return std::unique_ptr<WindowDriver>(new SdlWindow()); });
    return true;
}();

}  // namespace

SdlWindow::~SdlWindow() {
    // The engine's render system holds the GL context of this window; drop it first.
    if (Engine::HasCurrent())
        if (auto* rs = Engine::Current().FindService<RenderSystem>()) rs->SetBackend(nullptr);
    // SDL's video stays up for the process, as with the offscreen back end.
    if (_window) SDL_DestroyWindow(_window);
}

bool SdlWindow::Open(int width, int height, const std::string& title) {
    if (!GLBackend::PrepareVideo()) return false;
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!_window) {
        Log::Warning("Window: could not be created: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // From here a failure has to undo two things in order: first the window, then the video
    // subsystem. Clearing the pointer keeps the destructor from destroying the window a second
    // time.
    auto gl = GLBackend::CreateForWindow(_window);
    if (!gl) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    _width = width, _height = height;
    auto& rs = RenderSystem::Get();
    rs.SetScreenSize(width, height);
    rs.SetBackend(std::move(gl));
    return true;
}

// Gives a finger the same id from touch down to lift. With fingers on 1 and 2, lifting the first
// frees 1, and the next new finger gets 1 again while the other stays 2.
int SdlWindow::PointerFor(int64_t finger) {
    auto it = _fingers.find(finger);
    if (it != _fingers.end()) return it->second;
    // Pointer 0 is the mouse; fingers take the lowest free id from 1.
    int id = 1;
    while (std::any_of(_fingers.begin(), _fingers.end(), [&](auto& f) { return f.second == id; })) ++id;
    _fingers[finger] = id;
    return id;
}

void SdlWindow::ApplyScreenSleep() {
    // SDL keeps the screen awake by default; the game decides.
    const bool awake = ScreenSleep::neverSleep();
    // SDL reports whether the screen saver is enabled, the opposite of awake. When the two already
    // agree nothing is called, which keeps this cheap enough for every pump.
    if (awake == (SDL_IsScreenSaverEnabled() == SDL_FALSE)) return;
    if (awake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

// Returns false as soon as a quit event is met, leaving later events in the queue; otherwise it
// returns true once the queue is empty.
bool SdlWindow::PumpEvents() {
    ApplyScreenSleep();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    _width = e.window.data1, _height = e.window.data2;
                    RenderSystem::Get().SetScreenSize(_width, _height);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL can also report touches as mouse events. Those are skipped, since the finger
                // cases feed the same touch and it would otherwise count twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                // SDL counts y down from the top and Input counts up from the bottom: in a window
                // 720 high, y 20 becomes 700.
                Vec2 p(static_cast<float>(e.button.x), static_cast<float>(_height - e.button.y));
                if (e.type == SDL_MOUSEBUTTONDOWN) Input::FeedPointerDown(0, p);
                else Input::FeedPointerUp(0, p);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::FeedPointerMove(0, Vec2(static_cast<float>(e.motion.x), static_cast<float>(_height - e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are 0..1 from the top left.
                Vec2 p(e.tfinger.x * _width, (1.0f - e.tfinger.y) * _height);
                int id = PointerFor(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) Input::FeedPointerDown(id, p);
                else if (e.type == SDL_FINGERMOTION) Input::FeedPointerMove(id, p);
                else {
                    Input::FeedPointerUp(id, p);
                    // The id is freed after the up event has been fed, so Input sees the lift
                    // under the id the finger had.
                    _fingers.erase(e.tfinger.fingerId);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Held keys make SDL send repeated key-down events; Input gets just the real press
                // and release.
                if (e.key.repeat) break;
                KeyCode k = KeyOf(e.key.keysym.sym);
                if (k != KeyCode::None) Input::FeedKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            default: break;
        }
    }
    return true;
}

void SdlWindow::Present() {
    if (Engine::HasCurrent()) RenderSystem::Get().backend().Present();
}

}  // namespace rt
