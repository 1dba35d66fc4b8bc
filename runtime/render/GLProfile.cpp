/*
 * Asks SDL for a 3.3 core context, which must happen before the window is created; shader text
 * passes through unchanged.
 */
#include "runtime/render/GLProfile.h"

#include <SDL2/SDL.h>

namespace rt::GLProfile {

void SetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

std::string ShaderSource(const char* desktopSource) { return desktopSource; }

}  // namespace rt::GLProfile
