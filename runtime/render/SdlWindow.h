#pragma once
#include <unordered_map>

#include "runtime/core/Player.h"

struct SDL_Window;

namespace rt {

// The game's window: SDL2 with an OpenGL 3.3 context. Mouse, touch and keys go to Input
// (pixels, origin bottom-left); Escape and the device back key read as Escape.
class SdlWindow final : public WindowDriver {
public:
    ~SdlWindow() override;
    bool Open(int width, int height, const std::string& title) override;
    bool PumpEvents() override;
    void Present() override;
    // Lets the screen sleep or keeps it awake, as ScreenSleep says (also every event pump).
    static void ApplyScreenSleep();

private:
    int PointerFor(int64_t finger);

    SDL_Window* _window = nullptr;
    int _width = 0, _height = 0;
    std::unordered_map<int64_t, int> _fingers;  // SDL finger id → our pointer id
};

}  // namespace rt
