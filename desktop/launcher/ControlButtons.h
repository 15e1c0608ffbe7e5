#pragma once
#include "base/Geometry.h"

#include <optional>

namespace spoke {
class Node;
}

namespace launcher {

enum class Side { Left, Right };

// The centre, in world design points, of the play screen's left or right control button, as
// the game's ride probe gives it. Nothing when the scene is no ride (not the play screen).
std::optional<spoke::Vec2> controlButtonCentre(const spoke::Node* scene, Side side);

} // namespace launcher
