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

// Where a finger presses the screen's main button, in world design points: the title's start,
// the result's retry, the screen's middle while a run waits for its first tap. Nothing on a
// screen without one (a ride under way; its pause menu goes back to the game by the back key).
std::optional<spoke::Vec2> mainButtonCentre(const spoke::Node* scene);

// Whether the scene is a ride with its pause menu open.
bool isPauseMenuOpen(const spoke::Node* scene);

// The point a finger on the screen reports there: a whole pixel, as a device gives it.
spoke::Vec2 onAPixel(spoke::Vec2 point);

// The middle of the screen, on a whole pixel as a device reports a finger there.
spoke::Vec2 screenMiddle();

} // namespace launcher
