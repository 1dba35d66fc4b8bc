#pragma once
#include <string>

namespace rt::GLProfile {

// The context the GL back end asks SDL for: 3.3 core on the desktop, ES 3.0 (WebGL2) in a browser.
void SetContextAttributes();
// A shader of the back end (written as "#version 330 core") in the profile's language.
std::string ShaderSource(const char* desktopSource);

}  // namespace rt::GLProfile
