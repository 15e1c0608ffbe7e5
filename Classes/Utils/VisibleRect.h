#pragma once
#include "base/Geometry.h"

// The visible rectangle of the view and its anchor points, read afresh on every call (an
// empty rectangle at the origin while there is no view).
class VisibleRect {
  public:
    // Refreshes the rectangle from the view.
    static void lazyInit();
    static spoke::Rect getVisibleRect();
    // Middle of the left edge.
    static spoke::Vec2 left();
    // Middle of the right edge.
    static spoke::Vec2 right();
    // Middle of the top edge.
    static spoke::Vec2 top();
    // Middle of the bottom edge.
    static spoke::Vec2 bottom();
    static spoke::Vec2 center();
    static spoke::Vec2 leftTop();
    static spoke::Vec2 rightTop();
    static spoke::Vec2 leftBottom();
    static spoke::Vec2 rightBottom();

  private:
    static spoke::Rect s_visibleRect;
};
