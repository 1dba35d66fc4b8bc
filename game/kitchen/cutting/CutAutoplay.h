#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/app/AutoplayTarget.h"

namespace rt {
class Camera;
class Collider;
}  // namespace rt

namespace sushi {

class CutNetaOperation;

// The headless player's knife: the camera cutting reads its swipes through, and a swipe across
// pieces lying along their own x axis, at a share of their length, from beside them to beside
// them without turning back.
rt::Camera* BoardCamera(const CutNetaOperation* cut);
std::optional<AutoplayTarget::Tap> SwipeAcross(const rt::Camera& camera, const std::vector<rt::Collider*>& pieces,
                                               float share, std::string what);

}  // namespace sushi
