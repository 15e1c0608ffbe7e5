#pragma once
#include "base/Geometry.h"

#include <optional>

namespace spoke {
class Node;
}

namespace launcher {

enum class Side { Left, Right };

// The centre, in world design points, of the play screen's left or right control button:
// the scene's two children tagged GameScene::kControlButtonTag, told apart by where they stand. Nothing when
// the scene does not hold exactly two (not the play screen).
std::optional<spoke::Vec2> controlButtonCentre(const spoke::Node* scene, Side side);

} // namespace launcher
