#pragma once
#include "base/Geometry.h"

// The visible rectangle of the view and its anchor points, read afresh on every call.
class VisibleRect {
  public:
    static void lazyInit();
    static spoke::Rect getVisibleRect();
    static spoke::Vec2 left();
    static spoke::Vec2 right();
    static spoke::Vec2 top();
    static spoke::Vec2 bottom();
    static spoke::Vec2 center();
    static spoke::Vec2 leftTop();
    static spoke::Vec2 rightTop();
    static spoke::Vec2 leftBottom();
    static spoke::Vec2 rightBottom();

  private:
    static spoke::Rect s_visibleRect;
};
