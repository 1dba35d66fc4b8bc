#pragma once
#include "runtime/scene/Scene.h"

namespace sushi {

// A small lit counter made in code (a table, plates, rice balls and nigiri, a camera and a light),
// shown by the first scene until the game's own scenes land.
bool BuildShowcaseScene(rt::Scene& scene, const char* rootName);

}  // namespace sushi
