// WebGL2: GLSL ES 3.00 with explicit precision; otherwise the back end's shaders are unchanged.
#include <SDL2/SDL.h>

#include <string_view>

#include "runtime/render/GLProfile.h"

namespace rt::GLProfile {

// SDL reads these attributes when the window and context are created, so they must be set before
// that.
void SetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

std::string ShaderSource(const char* desktopSource) {
    constexpr std::string_view kDesktop = "#version 330 core";
    std::string_view src = desktopSource;
    // GLSL wants the version directive first, so the desktop one is removed before the ES header
    // goes in front. Source without that exact prefix is kept whole.
    if (src.substr(0, kDesktop.size()) == kDesktop) src.remove_prefix(kDesktop.size());
    std::string out = "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
    out += src;
    return out;
}

}  // namespace rt::GLProfile
