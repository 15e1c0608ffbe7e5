#pragma once
#include "base/Geometry.h"

namespace spoke {
class Label;
}

// Screen metrics shared by the screens: background stretch factors, orientation, label font size.
class GameViewHelper {
  public:
    // Visible size divided by the frame size in pixels, per axis; computed once.
    static spoke::Vec2 getNativeScreenScale();
    // Design window size divided by the 320 x 480 (portrait) or 480 x 320 (landscape, square)
    // reference size the backgrounds are drawn for; computed once.
    static spoke::Vec2 getBGScaleRate();
    // Height of the advert banner, in points.
    static float getAdHeight();
    // True when the visible area is taller than wide.
    static bool isOrientationPortrait();
    // Sets the TrueType font size of a label (truncated to a whole number).
    static void changeLabelTTFFontSize(spoke::Label* label, float size);
};
