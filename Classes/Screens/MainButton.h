#pragma once
#include "base/Geometry.h"

#include <optional>

namespace spoke {
class Node;
}

// What the launcher's Return key, space bar and a game controller's A button press: a screen's
// main button (start on the title, retry on the result). A screen with one is this too; the
// launcher finds it with dynamic_cast among the running scene's nodes. It only reads.
class MainButton {
  public:
    // The button's rectangle in world design points, where a finger presses it; nothing while
    // the screen has not built it.
    virtual std::optional<spoke::Rect> mainButtonBox() const = 0;

  protected:
    ~MainButton() = default;
};

// A node's own rectangle in world design points.
spoke::Rect worldBox(const spoke::Node& node);
