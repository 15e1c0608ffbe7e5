#pragma once

namespace spoke {
class Node;
class Sprite;
} // namespace spoke

// Tag (and z-order) of both control buttons on the play scene.
constexpr int kControlButtonTag = 4;

// The two control buttons, fitted to the screen: the left one pushes the wheel left, the right
// one right. They sit on the play scene, so they stay still while the play layer scrolls.
struct ControlPad {
    spoke::Sprite* left = nullptr;
    spoke::Sprite* right = nullptr;
    // Points the play layer is raised on this screen (tablets of 1024 pixels).
    float layerRaise = 0;
};

// Builds both buttons for a visible area of width x height points and adds them to holder
// under kControlButtonTag.
ControlPad makeControlPad(spoke::Node& holder, float width, float height);
