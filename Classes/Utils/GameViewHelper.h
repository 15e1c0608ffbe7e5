#pragma once
#include "base/Geometry.h"

namespace spoke {
class Label;
}

// Screen metrics shared by the screens: background stretch factors, orientation, label font size.
class GameViewHelper {
  public:
    // Visible size divided by the frame size in pixels, per axis; computed once (logging both
    // sizes), while it is still (0, 0). (0, 0) when there is no view yet.
    static spoke::Vec2 getNativeScreenScale();
    // Design window size divided by the reference size the backgrounds are drawn for; computed
    // once, while it is still (0, 0). (0, 0) when there is no view yet.
    static spoke::Vec2 getBGScaleRate();
    // The background factors for a window size: against 320 x 480 when the window is taller
    // than wide, else against 480 x 320 (a square window counts as landscape).
    static spoke::Vec2 bgScaleRateFor(spoke::Size window);
    // The uniform scale at which a picture of that size covers the whole window (the portrait
    // backdrops on a landscape window); 1 without a window.
    static float coverScale(spoke::Size content);
    // Height of the advert banner, in points.
    static float getAdHeight();
    // True when the visible area is taller than wide; false without a view.
    static bool isOrientationPortrait();
    // Sets the TrueType font size of a label (truncated toward zero); a null label is ignored.
    static void changeLabelTTFFontSize(spoke::Label* label, float size);
};
