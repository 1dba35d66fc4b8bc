/*
 * Answers whether a camera exists and which image file stands for its picture, preferring what
 * SetHasCamera stored over the command line.
 */
#include "runtime/platform/FrontCamera.h"

#include "runtime/core/Application.h"

namespace rt {
namespace {
struct State {
    // Empty until SetHasCamera is called; an explicit false then hides even a camera given by
    // option.
    std::optional<bool> has;
    std::string picture;
};
State& S() {
    static State s;
    return s;
}
const bool kReset = Application::AddResetHook([] { S() = State{}; });
}  // namespace

bool FrontCamera::HasCamera() {
    if (S().has) return *S().has;
    return CommandLine::Has("camera-image");
}

void FrontCamera::SetHasCamera(bool has, std::string pictureFile) {
    S().has = has;
    S().picture = std::move(pictureFile);
}

std::optional<std::string> FrontCamera::PictureFile() {
    if (!HasCamera()) return std::nullopt;
    if (!S().picture.empty()) return S().picture;
    return CommandLine::Get("camera-image");
}

}  // namespace rt
