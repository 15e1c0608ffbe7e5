#pragma once
#include "base/Geometry.h"

#include <functional>

namespace spoke {
enum class Key;
class Node;
} // namespace spoke

// What the title and result screens lay themselves out from: the window (design points), its
// centre and its orientation, read when the screen is built.
struct ScreenStart {
    float windowWidth = 0, windowHeight = 0;
    spoke::Vec2 centre;
    bool isPortrait = false;
};

// Reads the window as it is now.
ScreenStart measureScreen();

// On Android, hands the keys to the screen's handlers (either may be empty) for as long as the
// screen keeps its listeners; elsewhere there is no back key, and nothing is listened to.
void listenToScreenKeys(spoke::Node& screen, std::function<void(spoke::Key)> pressed,
                        std::function<void(spoke::Key)> released);
