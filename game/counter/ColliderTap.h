#pragma once

namespace rt {
class Transform;
}

namespace sushi {

// Whether the pointer went down this frame on a collider of `target` or below it, seen through
// the main camera, and not over an interface element.
bool IsColliderTapped(const rt::Transform* target);

}  // namespace sushi
