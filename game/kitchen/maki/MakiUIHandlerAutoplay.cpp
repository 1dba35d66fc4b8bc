#include "game/kitchen/maki/MakiUIHandler.h"
namespace sushi {
std::optional<AutoplayTarget::Tap> MakiUIHandler::NextAutoplayTap(const Context&) { return Wait(); }
}
